// kuzo-faultfs: a FUSE file system that passes a folder through and fails what a test asks it to,
// so that a conversion meets the faults of a failing disk, of file systems that lack kinds of
// moves, and of a power cut.
//
//   kuzo-faultfs FOLDER MOUNTPOINT [--fail-writes=NAME [--answer-to=FD]] [--fail-rename-to=NAME]
//                [--fail-folder-sync] [--fail-folder-sync-after=NAME] [--no-exchange] [--no-link]
//                [--no-noreplace] [--power-cut=KEEP [--cut-after=N]] [--spoil-reads-at=K]
//
// --fail-writes=NAME: once the process gets SIGUSR1 (until SIGUSR2), every write to a file named
// NAME fails with EIO, as a disk whose writes fail; with --answer-to=FD it writes a byte to the
// descriptor FD once it has taken each signal in, so that the sender knows from when on writes
// fail (a signal is taken in whenever the daemon is next scheduled, which on a busy machine may
// be after the writes that were meant to fail). --fail-rename-to=NAME: the next rename to NAME
// fails with EIO, once. --fail-folder-sync: every sync of a folder fails with EIO;
// --fail-folder-sync-after=NAME: the first one after a rename to NAME does, once.
// --no-exchange, --no-noreplace: renames that swap two names or that must not replace fail as on a
// file system without them (EINVAL); --no-link: hard links fail as on FAT (EPERM).
//
// --spoil-reads-at=K: a card that lies about what it took. A file written through the mount holds
// what was written, but a read of its byte K (counted from the file's start) gives that byte back
// with every bit flipped. The kernel keeps such a file's pages in its cache as it does a disk's
// own file system: it takes the file's writes into its cache and sends them at a sync (writeback
// caching), and keeps its pages when the file is opened again or its times change. So a read that
// does not go around the kernel's cache gets the bytes as written, and only one that reaches the
// disk meets the spoiled byte.
//
// --power-cut=KEEP: a disk that holds what it is given in a cache until it is synced, and loses
// the cache when the power goes. What was written to a file since its last sync (fsync or
// fdatasync), and the changes of names in a folder (creates, links, renames, removes) since that
// folder's last sync, are gone after the cut: at the unmount, or right after the Nth step with
// --cut-after=N, from when on every operation fails with EIO. A step is an operation that changes
// names or attributes, or what a sync puts on the disk. A write is none: nothing of it outlives a
// cut before the next sync, so a cut after it leaves what a cut after the step before leaves.
// Folders themselves (made or removed) and attributes are on the disk at once. KEEP, a folder of
// the file system that FOLDER lies on, holds what a cut puts back (the synced bytes of files
// written since, a second name of each file that lost a name) and `steps`, one line per step.
//
// It runs in the foreground until it is unmounted. A file that is removed while open goes at
// once, as on a disk's own file system, not under a hidden name until it is closed.
#define FUSE_USE_VERSION 31

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

struct Faults {
    std::string failWritesTo;
    std::string failRenameTo;
    bool failFolderSync = false;
    std::string failFolderSyncAfter;
    bool noExchange = false;
    bool noLink = false;
    bool noNoReplace = false;
    off_t spoilReadsAt = -1;
};

Faults faults;
int backing = -1;
std::atomic<bool> writesFail{false};
int answerTo = -1;
std::atomic<bool> folderSyncFailsOnce{false};
std::mutex renameMutex;

// With --spoil-reads-at: the files written through the mount, whose reads are spoiled.
class SpoiledFiles {
public:
    void Written(int fd) {
        struct stat info {};
        if (faults.spoilReadsAt >= 0 && ::fstat(fd, &info) == 0) {
            const std::lock_guard lock(mutex_);
            files_.insert(info.st_ino);
        }
    }

    // The bytes read at the offset, with the spoiled byte among them flipped.
    void Spoil(int fd, char* bytes, ssize_t got, off_t offset) {
        struct stat info {};
        const off_t at = faults.spoilReadsAt;
        if (at < offset || at >= offset + got || ::fstat(fd, &info) != 0) {
            return;
        }
        const std::lock_guard lock(mutex_);
        if (files_.contains(info.st_ino)) {
            bytes[at - offset] = static_cast<char>(~bytes[at - offset]);
        }
    }

private:
    std::mutex mutex_;
    std::set<ino_t> files_;
};

SpoiledFiles spoiled;

// "/a/b" as the backing folder's relative "a/b"; "/" as ".".
std::string Relative(const char* path) {
    return path[1] == '\0' ? std::string(".") : std::string(path + 1);
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder that holds "/a/b", relative: "a"; "." for "/b".
std::string Parent(const char* path) {
    const std::string relative = Relative(path);
    const std::size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string(".") : relative.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "." ? name : folder + "/" + name;
}

int Result(int value) {
    return value < 0 ? -errno : value;
}

// A file or folder of the backing folder that the mount has open, and where it was opened: the
// operations on an open file get no path, since the file may have lost it.
struct Opened {
    int fd;
    std::string path; // relative to the backing folder
};

Opened& OpenedOf(const fuse_file_info* file) {
    return *reinterpret_cast<Opened*>(file->fh);
}

int Fd(const fuse_file_info* file) {
    return OpenedOf(file).fd;
}

void Adopt(fuse_file_info* file, int fd, std::string path) {
    file->fh = reinterpret_cast<uint64_t>(new Opened{fd, std::move(path)});
}

bool CopyBytes(int from, int to) {
    char chunk[1 << 16];
    ssize_t got;
    while ((got = ::read(from, chunk, sizeof chunk)) > 0) {
        if (::write(to, chunk, static_cast<std::size_t>(got)) != got) {
            return false;
        }
    }
    return got == 0;
}

// The disk's cache in --power-cut mode: what a cut drops, and the means to put back what the disk
// held before it. While it is on, the operations run one at a time.
class Cache {
public:
    bool On() const { return keep_ >= 0; }
    bool Off() const { return cut_; }

    void Start(const std::string& keep, long cutAfter) {
        keep_ = ::open(keep.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (keep_ < 0) {
            std::perror(keep.c_str());
            return;
        }
        steps_ = std::fopen((keep + "/steps").c_str(), "we");
        cutAfter_ = cutAfter;
    }

    std::unique_lock<std::mutex> Lock() {
        return On() ? std::unique_lock(mutex_) : std::unique_lock<std::mutex>();
    }

    // Before a name of the folder changes: the names that the disk holds for it.
    void BeforeNamesChange(const std::string& folder) {
        if (On() && !namesOnDisk_.contains(folder)) {
            namesOnDisk_[folder] = NamesIn(folder);
        }
    }

    // Before the path stops naming its file: a second name, under which a cut finds it.
    void BeforeNameGoes(const std::string& path) {
        struct stat info {};
        if (On() && ::fstatat(backing, path.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(info.st_mode) && !kept_.contains(info.st_ino) &&
            ::linkat(backing, path.c_str(), keep_, KeptName(info.st_ino).c_str(), 0) == 0) {
            kept_.insert(info.st_ino);
        }
    }

    // Before the open file's bytes change: the bytes that the disk holds for it.
    void BeforeBytesChange(int fd) {
        struct stat info {};
        if (!On() || ::fstat(fd, &info) != 0 || unsynced_.contains(info.st_ino)) {
            return;
        }
        const std::string open = "/proc/self/fd/" + std::to_string(fd);
        if (!kept_.contains(info.st_ino) &&
            ::linkat(AT_FDCWD, open.c_str(), keep_, KeptName(info.st_ino).c_str(),
                     AT_SYMLINK_FOLLOW) == 0) {
            kept_.insert(info.st_ino);
        }
        const int from = ::open(open.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = ::openat(keep_, SyncedName(info.st_ino).c_str(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (from >= 0 && to >= 0 && CopyBytes(from, to)) {
            unsynced_.insert(info.st_ino);
        }
        for (const int opened : {from, to}) {
            if (opened >= 0) {
                ::close(opened);
            }
        }
    }

    void BytesSynced(int fd) {
        struct stat info {};
        if (On() && ::fstat(fd, &info) == 0 && unsynced_.erase(info.st_ino) != 0) {
            ::unlinkat(keep_, SyncedName(info.st_ino).c_str(), 0);
        }
    }

    void NamesSynced(const std::string& folder) { namesOnDisk_.erase(folder); }

    // After an operation that is a step: the power goes after the Nth.
    void Step(const std::string& what) {
        if (!On()) {
            return;
        }
        ++done_;
        if (steps_ != nullptr) {
            std::fprintf(steps_, "%ld %s\n", done_, what.c_str());
            std::fflush(steps_);
        }
        if (done_ == cutAfter_) {
            Cut();
        }
    }

    // The power goes: every folder gets back the names that the disk holds for it, and every file
    // the bytes.
    void Cut() {
        cut_ = true;
        for (const auto& [folder, onDisk] : namesOnDisk_) {
            const std::map<std::string, ino_t> now = NamesIn(folder);
            for (const auto& [name, file] : now) {
                if (const auto held = onDisk.find(name);
                    held == onDisk.end() || held->second != file) {
                    ::unlinkat(backing, Join(folder, name).c_str(), 0);
                }
            }
            for (const auto& [name, file] : onDisk) {
                if (const auto named = now.find(name);
                    named == now.end() || named->second != file) {
                    ::linkat(keep_, KeptName(file).c_str(), backing, Join(folder, name).c_str(), 0);
                }
            }
        }
        for (const ino_t file : unsynced_) {
            const int to = ::openat(keep_, KeptName(file).c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            const int from = ::openat(keep_, SyncedName(file).c_str(), O_RDONLY | O_CLOEXEC);
            if (to >= 0 && from >= 0) {
                CopyBytes(from, to);
            }
            for (const int opened : {from, to}) {
                if (opened >= 0) {
                    ::close(opened);
                }
            }
        }
        namesOnDisk_.clear();
        unsynced_.clear();
    }

private:
    static std::string KeptName(ino_t file) { return "i" + std::to_string(file); }
    static std::string SyncedName(ino_t file) { return "d" + std::to_string(file); }

    // The names that the folder holds and the file that each names; folders are left out.
    static std::map<std::string, ino_t> NamesIn(const std::string& folder) {
        std::map<std::string, ino_t> names;
        const int fd = ::openat(backing, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
        if (listing == nullptr) {
            return names;
        }
        while (const dirent* entry = ::readdir(listing)) {
            struct stat info {};
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                !S_ISDIR(info.st_mode)) {
                names[entry->d_name] = info.st_ino;
            }
        }
        ::closedir(listing);
        return names;
    }

    std::mutex mutex_;
    int keep_ = -1;
    std::FILE* steps_ = nullptr;
    long cutAfter_ = -1;
    long done_ = 0;
    bool cut_ = false;
    std::map<std::string, std::map<std::string, ino_t>>
        namesOnDisk_;          // folders changed since synced
    std::set<ino_t> unsynced_; // files written since synced, whose synced bytes KEEP holds
    std::set<ino_t> kept_;     // files with a second name in KEEP
};

Cache cache;

// Every operation starts with one: with --power-cut the operations take turns, and after a cut
// they fail.
class Operation {
public:
    Operation() : lock_(cache.Lock()) {}
    bool PowerIsOff() const { return cache.Off(); }

private:
    std::unique_lock<std::mutex> lock_;
};

// A step of the cache that succeeded.
int Stepped(int result, const std::string& what) {
    if (result >= 0) {
        cache.Step(what);
    }
    return result;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    if (file != nullptr) {
        return Result(::fstat(Fd(file), info));
    }
    return Result(::fstatat(backing, Relative(path).c_str(), info, AT_SYMLINK_NOFOLLOW));
}

int ReadLink(const char* path, char* target, size_t size) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const ssize_t length = ::readlinkat(backing, Relative(path).c_str(), target, size - 1);
    if (length < 0) {
        return -errno;
    }
    target[length] = '\0';
    return 0;
}

int OpenDir(const char* path, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const int fd = ::openat(backing, Relative(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    Adopt(file, fd, Relative(path));
    return 0;
}

int ReadDir(const char*, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info* file,
            fuse_readdir_flags) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    // A description of its own, read from the start: the listing is given whole each time.
    const int fd = ::openat(Fd(file), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
        return -errno;
    }
    while (const dirent* entry = ::readdir(listing)) {
        fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    }
    ::closedir(listing);
    return 0;
}

int ReleaseDir(const char*, fuse_file_info* file) {
    ::close(Fd(file));
    delete &OpenedOf(file);
    return 0;
}

int MakeNode(const char* path, mode_t mode, dev_t device) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    cache.BeforeNamesChange(Parent(path));
    if (S_ISFIFO(mode)) {
        return Stepped(Result(::mkfifoat(backing, Relative(path).c_str(), mode)),
                       "mknod " + Relative(path));
    }
    return Stepped(Result(::mknodat(backing, Relative(path).c_str(), mode, device)),
                   "mknod " + Relative(path));
}

int MakeDir(const char* path, mode_t mode) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    return Stepped(Result(::mkdirat(backing, Relative(path).c_str(), mode)),
                   "mkdir " + Relative(path));
}

int Unlink(const char* path) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    cache.BeforeNamesChange(Parent(path));
    cache.BeforeNameGoes(Relative(path));
    return Stepped(Result(::unlinkat(backing, Relative(path).c_str(), 0)),
                   "unlink " + Relative(path));
}

int RemoveDir(const char* path) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    return Stepped(Result(::unlinkat(backing, Relative(path).c_str(), AT_REMOVEDIR)),
                   "rmdir " + Relative(path));
}

int SymLink(const char* target, const char* path) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    cache.BeforeNamesChange(Parent(path));
    return Stepped(Result(::symlinkat(target, backing, Relative(path).c_str())),
                   "symlink " + Relative(path));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    if ((flags & RENAME_EXCHANGE) != 0 && faults.noExchange) {
        return -EINVAL;
    }
    if ((flags & RENAME_NOREPLACE) != 0 && faults.noNoReplace) {
        return -EINVAL;
    }
    {
        const std::lock_guard lock(renameMutex);
        if (!faults.failRenameTo.empty() && BaseName(to) == faults.failRenameTo) {
            faults.failRenameTo.clear();
            return -EIO;
        }
    }
    cache.BeforeNamesChange(Parent(from));
    cache.BeforeNamesChange(Parent(to));
    cache.BeforeNameGoes(Relative(from));
    cache.BeforeNameGoes(Relative(to));
    const std::string kind = (flags & RENAME_EXCHANGE) != 0    ? "exchange "
                             : (flags & RENAME_NOREPLACE) != 0 ? "rename-if-free "
                                                               : "rename ";
    const int result = Stepped(
        Result(::renameat2(backing, Relative(from).c_str(), backing, Relative(to).c_str(), flags)),
        kind + Relative(from) + " " + Relative(to));
    if (result == 0 && !faults.failFolderSyncAfter.empty() &&
        BaseName(to) == faults.failFolderSyncAfter) {
        folderSyncFailsOnce = true;
    }
    return result;
}

int Link(const char* from, const char* to) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    if (faults.noLink) {
        return -EPERM;
    }
    cache.BeforeNamesChange(Parent(to));
    return Stepped(
        Result(::linkat(backing, Relative(from).c_str(), backing, Relative(to).c_str(), 0)),
        "link " + Relative(from) + " " + Relative(to));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const int result = file != nullptr ? ::fchmod(Fd(file), mode)
                                       : ::fchmodat(backing, Relative(path).c_str(), mode, 0);
    return Stepped(Result(result),
                   "chmod " + (file != nullptr ? OpenedOf(file).path : Relative(path)));
}

int ChangeOwner(const char* path, uid_t uid, gid_t gid, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const int result = file != nullptr ? ::fchown(Fd(file), uid, gid)
                                       : ::fchownat(backing, Relative(path).c_str(), uid, gid,
                                                    AT_SYMLINK_NOFOLLOW);
    return Stepped(Result(result),
                   "chown " + (file != nullptr ? OpenedOf(file).path : Relative(path)));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const int fd = file != nullptr
                       ? Fd(file)
                       : ::openat(backing, Relative(path).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    cache.BeforeBytesChange(fd);
    const int result = Result(::ftruncate(fd, size));
    if (file == nullptr) {
        ::close(fd);
    }
    return result;
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const int result =
        file != nullptr ? ::futimens(Fd(file), times)
                        : ::utimensat(backing, Relative(path).c_str(), times, AT_SYMLINK_NOFOLLOW);
    return Stepped(Result(result),
                   "utimens " + (file != nullptr ? OpenedOf(file).path : Relative(path)));
}

// Emptied by O_TRUNC after its bytes are in the cache's keeping.
int OpenFile(const char* path, int flags, mode_t mode, fuse_file_info* file) {
    const int fd = ::openat(backing, Relative(path).c_str(),
                            (flags & ~(O_NOFOLLOW | O_TRUNC)) | O_CLOEXEC, mode);
    if (fd < 0) {
        return -errno;
    }
    if ((flags & O_TRUNC) != 0) {
        cache.BeforeBytesChange(fd);
        if (::ftruncate(fd, 0) != 0) {
            const int error = errno;
            ::close(fd);
            return -error;
        }
    }
    Adopt(file, fd, Relative(path));
    return 0;
}

int Open(const char* path, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    return OpenFile(path, file->flags, 0, file);
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    cache.BeforeNamesChange(Parent(path));
    return Stepped(OpenFile(path, file->flags, mode, file), "create " + Relative(path));
}

int Read(const char*, char* bytes, size_t size, off_t offset, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    const ssize_t got = ::pread(Fd(file), bytes, size, offset);
    if (got > 0) {
        spoiled.Spoil(Fd(file), bytes, got, offset);
    }
    return Result(static_cast<int>(got));
}

int Write(const char*, const char* bytes, size_t size, off_t offset, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff() ||
        (writesFail && BaseName(OpenedOf(file).path) == faults.failWritesTo)) {
        return -EIO;
    }
    cache.BeforeBytesChange(Fd(file));
    const ssize_t put = ::pwrite(Fd(file), bytes, size, offset);
    if (put > 0) {
        spoiled.Written(Fd(file));
    }
    return Result(static_cast<int>(put));
}

int StatFs(const char*, struct statvfs* space) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    return Result(::fstatvfs(backing, space));
}

int Release(const char*, fuse_file_info* file) {
    ::close(Fd(file));
    delete &OpenedOf(file);
    return 0;
}

// With --power-cut the sync is the cache's; the backing folder's own disk is not the one tested.
int Sync(const char*, int dataOnly, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff()) {
        return -EIO;
    }
    if (cache.On()) {
        cache.BytesSynced(Fd(file));
        return Stepped(0, "sync " + OpenedOf(file).path);
    }
    return Result(dataOnly != 0 ? ::fdatasync(Fd(file)) : ::fsync(Fd(file)));
}

int SyncDir(const char*, int, fuse_file_info* file) {
    const Operation operation;
    if (operation.PowerIsOff() || faults.failFolderSync || folderSyncFailsOnce.exchange(false)) {
        return -EIO;
    }
    if (cache.On()) {
        cache.NamesSynced(OpenedOf(file).path);
        return Stepped(0, "sync-folder " + OpenedOf(file).path);
    }
    return Result(::fsync(Fd(file)));
}

void* Init(fuse_conn_info* connection, fuse_config* config) {
    // The backing file system's own inode numbers, so that hard links show as one file.
    config->use_ino = 1;
    config->hard_remove = 1;
    // What is open is reached by its descriptor alone, since it may have lost its name.
    config->nullpath_ok = 1;
    if (faults.spoilReadsAt >= 0) {
        // Cached as a disk's own file system caches: kept over opens and changes of times, and
        // written back at a sync.
        config->kernel_cache = 1;
        connection->want &= ~FUSE_CAP_AUTO_INVAL_DATA;
        if ((connection->capable & FUSE_CAP_WRITEBACK_CACHE) != 0) {
            connection->want |= FUSE_CAP_WRITEBACK_CACHE;
        }
    }
    return nullptr;
}

// Each answers, once the writes fail or pass, with a byte to whoever sent the signal.
void Arm(int) {
    writesFail = true;
    if (answerTo >= 0 && ::write(answerTo, "1", 1) < 0) {
        // The sender is gone; nobody waits for the answer.
    }
}

void Disarm(int) {
    writesFail = false;
    if (answerTo >= 0 && ::write(answerTo, "0", 1) < 0) {
        // As above.
    }
}

bool TakeOption(const std::string& arg, const char* name, std::string& value) {
    const std::string prefix = std::string(name) + "=";
    if (arg.starts_with(prefix)) {
        value = arg.substr(prefix.size());
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<char*> fuseArgs{argv[0]};
    std::vector<std::string> places;
    std::string keep;
    std::string cutAfter;
    std::string answer;
    std::string spoilAt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (TakeOption(arg, "--fail-writes", faults.failWritesTo) ||
            TakeOption(arg, "--answer-to", answer) ||
            TakeOption(arg, "--fail-rename-to", faults.failRenameTo) ||
            TakeOption(arg, "--fail-folder-sync-after", faults.failFolderSyncAfter) ||
            TakeOption(arg, "--power-cut", keep) || TakeOption(arg, "--cut-after", cutAfter) ||
            TakeOption(arg, "--spoil-reads-at", spoilAt)) {
            continue;
        }
        if (arg == "--fail-folder-sync") {
            faults.failFolderSync = true;
        } else if (arg == "--no-exchange") {
            faults.noExchange = true;
        } else if (arg == "--no-link") {
            faults.noLink = true;
        } else if (arg == "--no-noreplace") {
            faults.noNoReplace = true;
        } else if (!arg.starts_with("-") && places.empty()) {
            places.push_back(arg);
        } else {
            fuseArgs.push_back(argv[i]);
        }
    }
    if (places.empty()) {
        std::fprintf(stderr, "usage: %s FOLDER MOUNTPOINT [OPTION...]\n", argv[0]);
        return 2;
    }
    if (!spoilAt.empty()) {
        faults.spoilReadsAt = std::stoll(spoilAt);
    }
    backing = ::open(places[0].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (backing < 0) {
        std::perror(places[0].c_str());
        return 1;
    }
    if (!keep.empty()) {
        cache.Start(keep, cutAfter.empty() ? -1 : std::stol(cutAfter));
        if (!cache.On()) {
            return 1;
        }
    }
    if (!answer.empty()) {
        answerTo = std::stoi(answer);
    }
    std::signal(SIGUSR1, Arm);
    std::signal(SIGUSR2, Disarm);
    static char foreground[] = "-f";
    fuseArgs.push_back(foreground);

    fuse_operations operations{};
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.mknod = MakeNode;
    operations.mkdir = MakeDir;
    operations.unlink = Unlink;
    operations.rmdir = RemoveDir;
    operations.symlink = SymLink;
    operations.rename = Rename;
    operations.link = Link;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.truncate = Truncate;
    operations.open = Open;
    operations.read = Read;
    operations.write = Write;
    operations.statfs = StatFs;
    operations.release = Release;
    operations.fsync = Sync;
    operations.opendir = OpenDir;
    operations.readdir = ReadDir;
    operations.releasedir = ReleaseDir;
    operations.fsyncdir = SyncDir;
    operations.init = Init;
    operations.create = Create;
    operations.utimens = SetTimes;
    const int status =
        fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &operations, nullptr);
    // Unmounted: whatever the cache still held is lost with the power.
    if (cache.On() && !cache.Off()) {
        cache.Cut();
    }
    return status;
}
