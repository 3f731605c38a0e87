#include "core/Failure.h"
#include "files/FileKindLinux.h"
#include "files/Folder.h"
#include "files/OpenAtLinux.h"
#include "files/PageCache.h"
#include "files/PathWalk.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace kuzo {

namespace {

int Fd(NativeFile native) {
    return static_cast<int>(native);
}

// How long another process may hold the folder's lock for names, which a run of Kuzo holds only
// while it looks at a name and takes it, and how often it is tried meanwhile.
constexpr std::chrono::seconds LockPatience{5};
constexpr std::chrono::milliseconds LockRetry{20};

// An existing file as a later run looks at it: never through a link, and without waiting, since a
// FIFO may have taken the name meanwhile.
int OpenExisting(int folder, const char* name) {
    return OpenAtRetrying(folder, name, ReadWithoutWaiting | O_NOFOLLOW);
}

// The errors with which a file system says that it cannot make a file without a name (FAT,
// FUSE, some network file systems), or the kernel that it does not know how.
bool CannotBeUnnamed(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

// The errors with which a file system refuses a kind of rename that it does not have. EPERM is
// no such answer: it is a sticky folder, or an immutable file, refusing this very move.
bool IsUnsupportedRename(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// FAT and FUSE file systems without hard links answer EPERM, as the kernel does for a file system
// that has no links at all; EMLINK is a file with as many as it may have.
bool IsUnsupportedLink(int error) {
    return IsUnsupportedRename(error) || error == EPERM || error == EMLINK;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What the name leads to, against the file that the descriptor has open.
enum class Naming {
    Same,    // that very file
    Taken,   // no file, or another
    Unknown, // a look failed: the descriptor's file, or the name, could not be looked at
};

Naming NamingOf(int folder, const char* name, int fd) {
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) != 0 || ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? Naming::Taken : Naming::Unknown;
    }
    return SameFile(opened, named) ? Naming::Same : Naming::Taken;
}

// Creates the file, locked before anything is written into it. A later run that found it in the
// moment before and took the lock first removes it: then the name leads elsewhere, or nowhere,
// and the caller tries another name, as for a name that was taken (EEXIST). Where that cannot be
// told (a look that fails, or a FUSE file system that no longer answers for a file it removed at
// once), the name goes too, so that nothing is left behind: it is the file just made, unless
// another run drew the same eight random digits in that very moment.
int CreateLocked(int folder, const std::string& name) {
    const int fd = OpenAtRetrying(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) {
        return -1;
    }
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    const Naming naming = locked ? NamingOf(folder, name.c_str(), fd) : Naming::Taken;
    if (naming == Naming::Same) {
        return fd;
    }
    if (naming == Naming::Unknown) {
        ::unlinkat(folder, name.c_str(), 0);
    }
    ::close(fd);
    errno = EEXIST;
    return -1;
}

// The folder as the walk found it ("out/", "../x/", "/srv/"), made absolute from the current
// folder, which the process never leaves, and without its last separator. The walk's text holds
// no link, and "../" only at its start, where it went above the current folder.
std::string AbsoluteFound(const std::string& found) {
    std::string path = found;
    if (!found.starts_with('/')) {
        try {
            path = CurrentDirectory();
        } catch (const Failure&) {
            // A current folder too deep to be named: the walk's own text says where it went.
            path = found.empty() ? "." : found;
        }
        std::string_view rest = found;
        while (rest.starts_with("../") && path.starts_with('/')) {
            const std::size_t cut = path.rfind('/');
            path.resize(cut == 0 ? 1 : cut);
            rest.remove_prefix(3);
        }
        if (!rest.empty() && path.starts_with('/')) {
            path += (path.ends_with('/') ? "" : "/") + std::string(rest);
        }
    }
    if (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    return path;
}

} // namespace

Walked Folder::OpenWalked(const std::string& path) {
    Close();
    Walked walked = WalkPath(NoNativeFile, {}, path, WalkEnd::Folder);
    if (walked.opened != NoNativeFile) {
        native_ = walked.opened;
        walked.opened = NoNativeFile;
        path_ = path;
        found_ = AbsoluteFound(walked.found);
    }
    return walked;
}

void Folder::Open(const std::string& path) {
    const Walked walked = OpenWalked(path);
    if (walked.refused) {
        throw Failure(walked.error, walked.why);
    }
    if (!IsOpen()) {
        ThrowSystemFailure(walked.error,
                           "cannot open the folder '" + (path.empty() ? "." : path) + "'");
    }
}

void Folder::OpenSameAs(const Folder& other) {
    Close();
    const int fd = OpenAtRetrying(Fd(other.native_), ".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot open the folder '" +
                                      (other.path_.empty() ? "." : other.path_) + "'");
    }
    native_ = fd;
    path_ = other.path_;
    found_ = other.found_;
}

void Folder::Close() noexcept {
    UnlockNames();
    if (IsOpen()) {
        ::close(Fd(native_));
        native_ = NoNativeFile;
    }
}

std::optional<FileIdentity> Folder::Identity() const {
    struct stat info {};
    if (::fstat(Fd(native_), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

FileProbe Folder::OpenToRead(const std::string& name, FileSlot& file, const std::string& shownPath,
                             LinkAtName links) const {
    if (name.empty()) {
        return {FileKind::Missing, -1, std::strerror(ENOENT), false, ENOENT};
    }
    int fd = -1;
    if (links == LinkAtName::FollowedWhenTrusted) {
        const Walked walked = WalkPath(native_, path_, name, WalkEnd::File);
        if (walked.opened == NoNativeFile) {
            return {walked.refused ? FileKind::Link : FileKind::Missing, -1, walked.why, false,
                    walked.error};
        }
        fd = static_cast<int>(walked.opened);
    } else {
        fd = OpenExisting(Fd(native_), name.c_str());
        if (fd < 0) {
            const int error = errno;
            return {error == ELOOP ? FileKind::Link : FileKind::Missing, -1, std::strerror(error),
                    false, error};
        }
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return {FileKind::Missing, -1, std::strerror(error), false, error};
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return {KindOf(info.st_mode), -1, {}};
    }
    // A regular file's reads never wait; the slot gets a descriptor like any other, where the
    // system lets the flag go (one left on changes nothing for a regular file).
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    file.Adopt(fd, shownPath);
    return {FileKind::Regular, info.st_size, {}, info.st_uid != ::geteuid()};
}

Node Folder::Look(const std::string& name) const {
    struct stat info {};
    if (::fstatat(Fd(native_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    return {KindOf(info.st_mode), S_ISREG(info.st_mode) ? info.st_size : -1,
            info.st_uid == ::geteuid()};
}

bool Folder::KeepsFileNumbers() const {
    struct statfs info {};
    if (::fstatfs(Fd(native_), &info) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
        return true;
    default:
        // FUSE numbers what its driver hands it, per mount; the kernel's FAT numbers anew at
        // each mount; the rest are not known to keep them.
        return false;
    }
}

bool Folder::MayReplace(const std::string& name) const {
    struct stat folder {};
    if (::fstat(Fd(native_), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0 ||
        folder.st_uid == ::geteuid() || ::geteuid() == 0) {
        return true;
    }
    const Node node = Look(name);
    return node.kind == FileKind::Missing || node.ownedByUser;
}

std::optional<FileIdentity> Folder::IdentityOf(const std::string& name) const {
    struct stat info {};
    if (::fstatat(Fd(native_), name.c_str(), &info, 0) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

std::vector<std::string> Folder::Names() const {
    std::vector<std::string> names;
    // A description of its own, so that the listing's position is not the folder's.
    const int fd = OpenAtRetrying(Fd(native_), ".", O_RDONLY | O_DIRECTORY);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
        if (fd >= 0) {
            ::close(fd);
        }
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

FolderRoom Folder::Room() const {
    FolderRoom room;
    struct statvfs space {};
    if (::fstatvfs(Fd(native_), &space) != 0) {
        return room;
    }
    const long longest = ::fpathconf(Fd(native_), _PC_NAME_MAX);
    room.longestName = longest > 0 ? static_cast<std::size_t>(longest) : space.f_namemax;
    room.unit = space.f_frsize != 0 ? space.f_frsize : space.f_bsize;
    // A file system that counts no blocks or no files at all (fusefat, some network ones) cannot
    // tell what is free.
    if (space.f_blocks != 0) {
        room.freeBytes = std::uint64_t{space.f_bavail} * room.unit;
    }
    if (space.f_files != 0) {
        room.freeFiles = space.f_favail;
    }
    room.readOnly = (space.f_flag & ST_RDONLY) != 0;
    return room;
}

std::size_t Folder::NameLength(const std::string& name) const {
    return name.size();
}

const char Folder::NameUnits[] = "bytes";

std::int32_t Folder::FaultNumber(Fault fault) {
    switch (fault) {
    case Fault::FolderInTheWay:
        return EISDIR;
    case Fault::NameTooLong:
        return ENAMETOOLONG;
    case Fault::NameTaken:
        return EEXIST;
    case Fault::NotPermitted:
        return EPERM;
    case Fault::NoSpace:
        break;
    }
    return ENOSPC;
}

std::string Folder::FaultText(Fault fault) {
    return std::strerror(FaultNumber(fault));
}

StagedName Folder::CreateStaged(FileSlot& file, const std::string& shownPath) {
    // A file without a name needs /proc to be given one later.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = OpenAtRetrying(Fd(native_), ".", O_TMPFILE | O_RDWR);
        if (fd >= 0) {
            file.Adopt(fd, shownPath);
            ::flock(fd, LOCK_EX | LOCK_NB);
            return {};
        }
        if (!CannotBeUnnamed(errno)) {
            const int error = errno;
            ThrowSystemFailure(error, "cannot open '" + shownPath + "' for writing");
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = NewHiddenName();
        const int fd = CreateLocked(Fd(native_), hidden);
        if (fd >= 0) {
            file.Adopt(fd, shownPath);
            return {hidden};
        }
        if (errno != EEXIST) {
            const int error = errno;
            ThrowSystemFailure(error, "cannot open '" + shownPath + "' for writing");
        }
    }
    ThrowSystemFailure(EEXIST, "cannot open '" + shownPath + "' for writing");
}

void Folder::Seal(FileSlot& file, StagedName& name) {
    file.Sync();
    if (!name.hidden.empty()) {
        return;
    }
    const std::string procPath = "/proc/self/fd/" + std::to_string(file.Native());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string hidden = NewHiddenName();
        if (::linkat(AT_FDCWD, procPath.c_str(), Fd(native_), hidden.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            name.hidden = hidden;
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    ThrowSystemFailure(error, "cannot write '" + file.Path() + "'");
}

void Folder::ForgetCached(const std::string& name) const noexcept {
    ForgetCachedPages(Fd(native_), name);
}

void Folder::Hold(const std::string& name, FileSlot& holder) const {
    if (Look(name).kind != FileKind::Regular) {
        return;
    }
    const int fd = OpenExisting(Fd(native_), name.c_str());
    if (fd < 0) {
        return;
    }
    ::flock(fd, LOCK_EX | LOCK_NB);
    holder.Adopt(fd, PathOf(name));
}

Move Folder::RenameIfFree(const std::string& from, const std::string& to) {
    if (::renameat2(Fd(native_), from.c_str(), Fd(native_), to.c_str(), RENAME_NOREPLACE) == 0) {
        return Move::Done;
    }
    if (errno == EEXIST) {
        return Move::Taken;
    }
    if (IsUnsupportedRename(errno)) {
        return Move::Unsupported;
    }
    const int error = errno;
    ThrowSystemFailure(error, "cannot write '" + PathOf(to) + "'");
}

void Folder::RenameOver(const std::string& from, const std::string& to, const std::string& output) {
    if (::renameat(Fd(native_), from.c_str(), Fd(native_), to.c_str()) != 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot write '" + PathOf(output) + "'");
    }
}

Move Folder::Exchange(const std::string& first, const std::string& second) {
    if (::renameat2(Fd(native_), first.c_str(), Fd(native_), second.c_str(), RENAME_EXCHANGE) ==
        0) {
        return Move::Done;
    }
    if (errno == ENOENT) {
        return Move::Missing;
    }
    if (IsUnsupportedRename(errno)) {
        return Move::Unsupported;
    }
    const int error = errno;
    ThrowSystemFailure(error, "cannot write '" + PathOf(second) + "'");
}

Move Folder::Link(const std::string& existing, const std::string& link, const std::string& output) {
    if (::linkat(Fd(native_), existing.c_str(), Fd(native_), link.c_str(), 0) == 0) {
        return Move::Done;
    }
    if (errno == EEXIST) {
        return Move::Taken;
    }
    if (errno == ENOENT) {
        return Move::Missing;
    }
    if (IsUnsupportedLink(errno)) {
        return Move::Unsupported;
    }
    const int error = errno;
    ThrowSystemFailure(error, "cannot write '" + PathOf(output) + "'");
}

std::string Folder::Remove(const std::string& name) noexcept {
    if (::unlinkat(Fd(native_), name.c_str(), 0) != 0 && errno != ENOENT) {
        return std::strerror(errno);
    }
    return {};
}

void Folder::Sync() {
    // A file system that keeps no folder data of its own to write says so; that is no failure.
    if (::fsync(Fd(native_)) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        const int error = errno;
        ThrowSystemFailure(error,
                           "cannot write the folder '" + (path_.empty() ? "." : path_) + "'");
    }
}

void Folder::LockNames(const std::string& output, const BetweenTries& betweenTries) {
    if (namesLocked_) {
        return;
    }
    // Never a lock that waits: anyone who may read the folder can hold one for as long as they
    // like, and a stop must end the wait at once.
    const auto giveUp = std::chrono::steady_clock::now() + LockPatience;
    while (::flock(Fd(native_), LOCK_EX | LOCK_NB) != 0) {
        // Where nothing can be locked, the look and the move stay as close as they are.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return;
        }
        if (betweenTries) {
            betweenTries();
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            throw Failure(EWOULDBLOCK, "cannot write '" + PathOf(output) +
                                           "': another process has kept the folder '" +
                                           (path_.empty() ? "." : path_) + "' locked for " +
                                           std::to_string(LockPatience.count()) + " seconds");
        }
        std::this_thread::sleep_for(LockRetry);
    }
    namesLocked_ = true;
}

void Folder::UnlockNames() noexcept {
    if (namesLocked_) {
        ::flock(Fd(native_), LOCK_UN);
        namesLocked_ = false;
    }
}

Move Folder::CreateHeld(const std::string& name, FileSlot& file, const std::string& shownPath) {
    const int fd = CreateLocked(Fd(native_), name);
    if (fd >= 0) {
        file.Adopt(fd, shownPath);
        return Move::Done;
    }
    if (errno == EEXIST) {
        return Move::Taken;
    }
    const int error = errno;
    ThrowSystemFailure(error, "cannot write '" + shownPath + "'");
}

bool Folder::OpenUnheld(const std::string& name, FileSlot& file) {
    if (Look(name).kind != FileKind::Regular) {
        return false;
    }
    const int fd = OpenExisting(Fd(native_), name.c_str());
    if (fd < 0) {
        return false;
    }
    // Its run holds the lock while it lives; a free lock means that it is gone. The name must
    // still lead to the file that was locked, which a new run may have made meanwhile.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
        NamingOf(Fd(native_), name.c_str(), fd) != Naming::Same) {
        ::close(fd);
        return false;
    }
    file.Adopt(fd, PathOf(name));
    return true;
}

std::string Folder::RemoveHeld(const std::string& name, FileSlot& file) noexcept {
    // Removed while the lock is held: a later run that opened it just before finds the name gone
    // once it has the lock.
    std::string why = Remove(name);
    file.Close();
    return why;
}

} // namespace kuzo
