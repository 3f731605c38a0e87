// The folder of a conversion's outputs, opened once: every output is created, named and replaced
// by its name relative to it. So a folder deeper than the system's path limit works as it does
// for cp, and on Windows the folder's name, which comes from the system, and an output's name,
// which may come from an obb, are each converted by their own rule, never as one string.
#pragma once

#include "files/FileSlot.h"
#include "files/FileSystem.h"
#include "files/PathWalk.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kuzo {

// What stands under a name, a link itself and not what it leads to.
struct Node {
    FileKind kind = FileKind::Missing; // Link for a symbolic link or another reparse point
    std::int64_t size = -1;            // a regular file's length
    // Whether the process's user owns it. Always on Windows, where a file carries attributes, not
    // its owner's rights.
    bool ownedByUser = true;
};

// What identifies a file to a later run, where the names and numbers that the system gives it may
// change (FUSE's FAT drivers number a file anew for each spelling of its name and each mount): its
// length and a hash of its first and last bytes, and its number where the file system keeps that
// for good (ext4, xfs, btrfs, f2fs, tmpfs), else 0. Anything but a regular file: length -1.
struct FileMark {
    std::int64_t size = -1;
    std::uint64_t hash = 0;
    std::uint64_t number = 0;

    bool operator==(const FileMark&) const = default;
};

// What the folder's file system takes: reported by the system, where it reports it.
struct FolderRoom {
    std::size_t longestName = 255; // in the units that NameLength counts
    std::uint64_t unit = 1;        // a file's space is a whole number of these (block, cluster)
    std::optional<std::uint64_t> freeBytes;
    std::optional<std::uint64_t> freeFiles;
    bool readOnly = false; // mounted read-only: nothing can be written, whatever the rights
};

// The result of a move of one name to another.
enum class Move {
    Done,
    Taken,       // the new name was taken, and nothing moved
    Missing,     // a name that had to be there was not
    Unsupported, // the file system cannot do this kind of move
};

// What the checks before writing can find, numbered and worded as the system numbers and words it;
// and a hidden name that could not be found free however often one was drawn.
enum class Fault { FolderInTheWay, NameTooLong, NoSpace, NameTaken, NotPermitted };

// What a link under a name that is opened for reading leads to.
enum class LinkAtName {
    Refused,             // the link counts as what it is, a link, and nothing is opened
    FollowedWhenTrusted, // followed, through every link of a chain, as the walk follows links
};

// What a wait for another process does between two tries, such as a look whether the user asked
// to stop: it ends the wait by throwing.
using BetweenTries = std::function<void()>;

// A staged file: written under a hidden name of the folder, or under none at all where the system
// can make a file without a name. Until it is sealed nothing of it outlives the process: a file
// without a name goes with its descriptor; one with a hidden name is locked (Linux), so that a
// later run may remove it once its process is gone, or marked for deletion on close (Windows).
struct StagedName {
    std::string hidden; // empty for a file without a name
};

class Folder {
public:
    Folder() = default;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { Close(); }

    // Opens the folder at the path, walked as PathWalk.h says. When it cannot, nothing is open and
    // the walk's report says why: the system's reason, or the line of the link that it refused.
    Walked OpenWalked(const std::string& path);
    // The same; a Failure names the folder and says why it cannot be opened, or is the line of the
    // refused link.
    void Open(const std::string& path);
    // Opens the folder that `other` has open, by its descriptor: the same folder, whatever its path
    // names by now.
    void OpenSameAs(const Folder& other);
    void Close() noexcept;
    bool IsOpen() const { return native_ != NoNativeFile; }
    // The folder as given, ending with its separator (empty for the current folder): for messages.
    const std::string& Path() const { return path_; }
    // The folder as the walk found it, for the user to see where it led: absolute, each link on
    // the way replaced by where it leads ("/home/a/out", "C:\Games\out").
    const std::string& FoundPath() const { return found_; }
    std::string PathOf(const std::string& name) const { return path_ + name; }

    // The folder itself, as the system tells folders apart.
    std::optional<FileIdentity> Identity() const;
    // Whether `other` has this very folder open. Their identities tell, except where a file system
    // gives each spelling of a folder's name a number of its own (FAT and exFAT through FUSE):
    // there a hidden file made here is looked for in `other`, by its name, and removed at once.
    // False where no file can be made here, where then nothing can be written either.
    bool IsSameFolderAs(const Folder& other);
    // No link is followed.
    Node Look(const std::string& name) const;
    // Opens the regular file under the name for reading in the slot, under `shownPath`, and says
    // what stands there: a regular file with its size, open in the slot; or what stands there
    // instead, or the system's reason why nothing could be opened, and nothing open; for a link
    // that it does not follow, kind Link, with the walk's line for it when the walk refused it. It
    // never waits: a FIFO or a device is looked at through what was opened, never read.
    FileProbe OpenToRead(const std::string& name, FileSlot& file, const std::string& shownPath,
                         LinkAtName links) const;
    // Whether the system lets the user replace what stands under the name: not another user's
    // file in a folder with the sticky bit that the user does not own either (Linux), where only
    // the owner of a file or of the folder may remove or replace it. Always on Windows.
    bool MayReplace(const std::string& name) const;
    // The file that the name leads to, through links; nothing when none does.
    std::optional<FileIdentity> IdentityOf(const std::string& name) const;
    // Whether the two names may be one file: the same file through links, or two spellings that
    // differ only in letter case on a file system that takes them for one file (FAT through FUSE,
    // which gives each spelling a number of its own), unless the folder lists both.
    bool MayBeOneFile(const std::string& first, const std::string& second) const;
    // What stands under the name, a link itself and not what it leads to; a file that cannot be
    // read is marked by its length alone. A read that fails is a Failure.
    FileMark MarkOf(const std::string& name) const;
    // Whether a file that the user makes here shows as the user's: not on a file system that keeps
    // no owners (FAT, exFAT, NTFS through FUSE), where every file shows the one owner that the
    // mount gives them all. It makes a hidden file to see, which goes at once; a folder that takes
    // none counts as one that keeps owners.
    bool KeepsOwners();
    // The names that the folder lists, "." and ".." left out.
    std::vector<std::string> Names() const;
    FolderRoom Room() const;
    // A name's length as the file system limits it: bytes on Linux, UTF-16 units on Windows.
    std::size_t NameLength(const std::string& name) const;
    // What NameLength counts, for messages.
    static const char NameUnits[];
    static std::int32_t FaultNumber(Fault fault);
    static std::string FaultText(Fault fault);

    // A new staged file, opened for reading and writing in the slot under `shownPath`. Until its
    // bytes are complete, only its owner may open it (Linux: 0600; no mode is stricter towards
    // other users, and its owner's later runs must still be able to lock and remove a leftover).
    StagedName CreateStaged(FileSlot& file, const std::string& shownPath);
    // Once the staged file's bytes are complete, before it is sealed: the rights of a new file,
    // or, from a regular file of the user's own under the name, its permission bits within 0777,
    // its group, its access list and its user.* attributes (never set-uid, set-gid or sticky bits,
    // and nothing of a file that another user owns); on Windows the attributes of the file under
    // the name. Where the system keeps permission bits, the group and others get none that
    // `sourceBits`, those of the file that the output is made from, do not give them. What could
    // not be carried is returned, a line each that names the output and the reason; a right that
    // could not be carried leaves the file to its owner alone.
    std::vector<std::string> CarryAttributes(const std::string& name, FileSlot& file,
                                             std::optional<std::uint32_t> sourceBits);
    // Puts the staged file on the disk, its bytes and its rights (Linux: fsync, since a folder's
    // sync on btrfs makes names durable but not a file's later change of mode), and gives it its
    // hidden name where it has none; from then on it may take an output's name. A failure to
    // write it out is a Failure.
    void Seal(FileSlot& file, StagedName& name);
    // The staged file hidden again while it waits for its name: its owner's alone (Linux), hidden
    // (Windows).
    void Conceal(FileSlot& file);
    // Lets the memory go that the system caches for a regular file under the name, which is about
    // to be replaced, unless some of it still waits to be written (Linux).
    void ForgetCached(const std::string& name) const noexcept;
    // Locks a regular file under the name against a later run's removal of unfinished files, as
    // long as the slot holds it; nothing for anything else, or where it cannot be locked.
    void Hold(const std::string& name, FileSlot& holder) const;

    // The moves below serve an output: a failure names the output's path, never a hidden name.
    // from takes the name `to` only while it is free.
    Move RenameIfFree(const std::string& from, const std::string& to);
    // from takes the name `to`, replacing whatever stands there.
    void RenameOver(const std::string& from, const std::string& to, const std::string& output);
    // The two names swap what they name, in one step.
    Move Exchange(const std::string& first, const std::string& second);
    // A second name for what stands under `existing`; a link itself, not what it leads to.
    Move Link(const std::string& existing, const std::string& link, const std::string& output);
    // from takes the name `to` only while it is free, in one step where the file system can, else
    // as a link, else in turns with Kuzo's other processes (LockNames): Done, or Taken.
    Move MoveToFreeName(const std::string& from, const std::string& to,
                        const BetweenTries& betweenTries = {});
    // Empty when the name is gone (or was not there), else the system's reason.
    std::string Remove(const std::string& name) noexcept;
    // Puts the folder's names on the disk, after outputs took theirs.
    void Sync();

    // Between Kuzo's processes: only one at a time looks whether a name is free and takes it, on
    // a file system whose moves cannot do that in one step. Released with UnlockNames. Another
    // process that holds the lock (a run of Kuzo, or anyone who may read the folder) is waited for
    // a few seconds at most, in short tries with betweenTries between them, which may end the
    // wait; then a Failure says that it holds the folder, for the output's name.
    void LockNames(const std::string& output, const BetweenTries& betweenTries);
    void UnlockNames() noexcept;

    // Hidden files that a run holds for as long as it lives (Linux: a lock; Windows: a handle that
    // lets no one else in), so that a later run knows whether the run that made one is gone.
    // A new one, opened for reading and writing: Done, or Taken when the name exists; a failure
    // names `shownPath`.
    Move CreateHeld(const std::string& name, FileSlot& file, const std::string& shownPath);
    // Opens and holds a regular file of an earlier run that no running process holds; false for
    // one that a live run holds, or that is gone or is no regular file.
    bool OpenUnheld(const std::string& name, FileSlot& file);
    // Removes a file held in the slot, and closes the slot; empty, or the system's reason.
    std::string RemoveHeld(const std::string& name, FileSlot& file) noexcept;

    // Removes the hidden staged files of earlier runs whose process is gone; each one's name and
    // size.
    struct Removed {
        std::string name;
        std::int64_t size;
    };
    std::vector<Removed> RemoveUnfinished();

private:
    // Whether a file keeps the number that the system gives it, across renames and mounts.
    bool KeepsFileNumbers() const;

    NativeFile native_ = NoNativeFile; // the folder's descriptor or handle
    std::string path_;
    std::string found_;
    // Windows: the folder as the system names it from its handle, "\\?\C:\x\", to which every
    // name is joined; so a name always lands in the folder that was opened.
    std::wstring systemPath_;
    bool namesLocked_ = false;
};

// ".kuzo-1f2e3d4c.part": short whatever the output's name, so that a name of 255 bytes still
// leaves room, and hidden from the usual listings.
std::string NewHiddenName();
bool IsHiddenName(const std::string& name);
// A replaced file's second name while the outputs take theirs (".kuzo-1f2e3d4c.old"), and the
// record beside it that lets a later run settle it (".kuzo-1f2e3d4c.move"): see KeptOldFile.
struct KeptNames {
    std::string record;
    std::string old;
};
KeptNames NewKeptNames();
// The names of a record's pair; nothing for any other name.
std::optional<KeptNames> KeptNamesOf(const std::string& record);

// Whether two names are the same ignoring letter case, as exFAT folds it (UpCase), letter by
// letter in UTF-8.
bool SameIgnoringCase(const std::string& first, const std::string& second);

} // namespace kuzo
