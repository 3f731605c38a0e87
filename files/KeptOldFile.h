// A replaced file kept under a second, hidden name of its folder (".kuzo-1f2e3d4c.old") while the
// outputs of a conversion take their names, where the file system cannot swap two names in one
// step. A record beside it (".kuzo-1f2e3d4c.move") names the output whose file it is, and marks
// the old file and the new one that waits to take the output's name (see FileMark):
//
//   Kuzo: the old file of an output, kept under a second name, and what identifies both files\n
//   <the output's name> NUL <the old file's mark> NUL <the new file's mark> NUL
//
// a mark being "<length> <hash, 16 hex digits> <number>", the old file's by its bytes alone (its
// number 0), since its second name may be a copy. The record and its name are on the disk before
// the old file gets its second name, and its run holds it for as long as it lives. A later run that
// finds it unheld knows that the run that wrote it was killed, or the power cut, and settles what
// it left (SettleKeptOldFiles): FAT and exFAT, which have no extended attributes, keep such a
// record like any file. Earlier records held the output's name and the new file's hidden name
// instead of the marks, after "Kuzo: the old file of an output, kept under a second name\n"; such
// a record is still settled as it was then.
#pragma once

#include "files/FileSlot.h"
#include "files/Folder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kuzo {

class KeptOldFile {
public:
    KeptOldFile() = default;
    KeptOldFile(const KeptOldFile&) = delete;
    KeptOldFile& operator=(const KeptOldFile&) = delete;
    // A record that was not dropped stays for a later run.
    ~KeptOldFile() = default;

    // Writes and holds the record for the old file of `output`, whose new file waits under the
    // hidden name `staged`; then the old file may step aside to Name(). A failure names the output
    // and leaves nothing.
    void Record(Folder& folder, const std::string& output, const std::string& staged);
    bool IsRecorded() const { return record_.IsOpen(); }
    const std::string& Name() const { return names_.old; }
    // The record is of no more use: the old file has its name again, or its second name is gone.
    // Empty, or the line that says why the record could not be removed.
    std::string Drop() noexcept;
    // Lets go of the record and leaves it for a later run, which settles it.
    void Leave() noexcept { record_.Close(); }

private:
    Folder* folder_ = nullptr;
    FileSlot record_;
    KeptNames names_;
    std::string output_;
};

// What the settling of earlier runs' kept old files did.
struct SettledFiles {
    std::vector<std::string> restored; // outputs whose name leads to their old file again
    int removed = 0;                   // old copies removed, their names holding the new files
    std::int64_t removedBytes = 0;
    std::vector<std::string> problems; // what could not be settled, the file and the reason each
};

// Settles the kept old files that the user's runs recorded and that no live run holds. It acts
// only on files that the user owns, or on any where the file system keeps no owners
// (Folder::KeepsOwners), and only on those that match their record: where the output's name is
// free, the old file takes it back; where the name holds the old file's bytes, or the new file
// that took it, the old copy is removed. Where another file has taken the name since, or the
// second name no longer holds the old file, the files stay as they are, a problem says so once,
// and the record goes. betweenTries: see Folder::LockNames.
SettledFiles SettleKeptOldFiles(Folder& folder, const BetweenTries& betweenTries = {});

// The line for an old copy that could not be removed: it, its output and the system's reason.
std::string OldCopyNotRemoved(const Folder& folder, const std::string& old,
                              const std::string& output, const std::string& reason);

} // namespace kuzo
