// kuzo-faultfs: a FUSE file system that passes a folder through and fails what a test asks it to,
// so that a conversion meets the faults of a failing disk and of file systems that lack kinds of
// moves.
//
//   kuzo-faultfs FOLDER MOUNTPOINT [--fail-writes=NAME] [--fail-rename-to=NAME] [--no-exchange]
//                [--no-link] [--no-noreplace]
//
// --fail-writes=NAME: once the process gets SIGUSR1 (until SIGUSR2), every write to a file named
// NAME fails with EIO, as a disk whose writes fail. --fail-rename-to=NAME: the next rename to NAME
// fails with EIO, once. --no-exchange, --no-noreplace: renames that swap two names or that must
// not replace fail as on a file system without them (EINVAL); --no-link: hard links fail as on FAT
// (EPERM). It runs in the foreground until it is unmounted.
#define FUSE_USE_VERSION 31

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <mutex>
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
    bool noExchange = false;
    bool noLink = false;
    bool noNoReplace = false;
};

Faults faults;
int backing = -1;
std::atomic<bool> writesFail{false};
std::mutex renameMutex;

// "/a/b" as the backing folder's relative "a/b"; "/" as ".".
std::string Relative(const char* path) {
    return path[1] == '\0' ? std::string(".") : std::string(path + 1);
}

std::string BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

int Result(int value) {
    return value < 0 ? -errno : value;
}

int GetAttr(const char* path, struct stat* info, fuse_file_info* file) {
    if (file != nullptr) {
        return Result(::fstat(static_cast<int>(file->fh), info));
    }
    return Result(::fstatat(backing, Relative(path).c_str(), info, AT_SYMLINK_NOFOLLOW));
}

int ReadLink(const char* path, char* target, size_t size) {
    const ssize_t length = ::readlinkat(backing, Relative(path).c_str(), target, size - 1);
    if (length < 0) {
        return -errno;
    }
    target[length] = '\0';
    return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    const int fd = ::openat(backing, Relative(path).c_str(), O_RDONLY | O_DIRECTORY);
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

int MakeNode(const char* path, mode_t mode, dev_t device) {
    if (S_ISFIFO(mode)) {
        return Result(::mkfifoat(backing, Relative(path).c_str(), mode));
    }
    return Result(::mknodat(backing, Relative(path).c_str(), mode, device));
}

int MakeDir(const char* path, mode_t mode) {
    return Result(::mkdirat(backing, Relative(path).c_str(), mode));
}

int Unlink(const char* path) {
    return Result(::unlinkat(backing, Relative(path).c_str(), 0));
}

int RemoveDir(const char* path) {
    return Result(::unlinkat(backing, Relative(path).c_str(), AT_REMOVEDIR));
}

int SymLink(const char* target, const char* path) {
    return Result(::symlinkat(target, backing, Relative(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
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
    return Result(
        ::renameat2(backing, Relative(from).c_str(), backing, Relative(to).c_str(), flags));
}

int Link(const char* from, const char* to) {
    if (faults.noLink) {
        return -EPERM;
    }
    return Result(::linkat(backing, Relative(from).c_str(), backing, Relative(to).c_str(), 0));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info*) {
    return Result(::fchmodat(backing, Relative(path).c_str(), mode, 0));
}

int ChangeOwner(const char* path, uid_t uid, gid_t gid, fuse_file_info*) {
    return Result(::fchownat(backing, Relative(path).c_str(), uid, gid, AT_SYMLINK_NOFOLLOW));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    if (file != nullptr) {
        return Result(::ftruncate(static_cast<int>(file->fh), size));
    }
    const int fd = ::openat(backing, Relative(path).c_str(), O_WRONLY);
    if (fd < 0) {
        return -errno;
    }
    const int result = Result(::ftruncate(fd, size));
    ::close(fd);
    return result;
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info*) {
    return Result(::utimensat(backing, Relative(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Open(const char* path, fuse_file_info* file) {
    const int fd = ::openat(backing, Relative(path).c_str(), file->flags & ~O_NOFOLLOW);
    if (fd < 0) {
        return -errno;
    }
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    const int fd = ::openat(backing, Relative(path).c_str(), file->flags, mode);
    if (fd < 0) {
        return -errno;
    }
    file->fh = static_cast<uint64_t>(fd);
    return 0;
}

int Read(const char*, char* bytes, size_t size, off_t offset, fuse_file_info* file) {
    return Result(static_cast<int>(::pread(static_cast<int>(file->fh), bytes, size, offset)));
}

int Write(const char* path, const char* bytes, size_t size, off_t offset, fuse_file_info* file) {
    if (writesFail && BaseName(path) == faults.failWritesTo) {
        return -EIO;
    }
    return Result(static_cast<int>(::pwrite(static_cast<int>(file->fh), bytes, size, offset)));
}

int StatFs(const char*, struct statvfs* space) {
    return Result(::fstatvfs(backing, space));
}

int Release(const char*, fuse_file_info* file) {
    ::close(static_cast<int>(file->fh));
    return 0;
}

int Sync(const char*, int dataOnly, fuse_file_info* file) {
    const int fd = static_cast<int>(file->fh);
    return Result(dataOnly != 0 ? ::fdatasync(fd) : ::fsync(fd));
}

void* Init(fuse_conn_info*, fuse_config* config) {
    // The backing file system's own inode numbers, so that hard links show as one file.
    config->use_ino = 1;
    return nullptr;
}

void Arm(int) {
    writesFail = true;
}

void Disarm(int) {
    writesFail = false;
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
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (TakeOption(arg, "--fail-writes", faults.failWritesTo) ||
            TakeOption(arg, "--fail-rename-to", faults.failRenameTo)) {
            continue;
        }
        if (arg == "--no-exchange") {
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
    backing = ::open(places[0].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (backing < 0) {
        std::perror(places[0].c_str());
        return 1;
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
    operations.readdir = ReadDir;
    operations.init = Init;
    operations.create = Create;
    operations.utimens = SetTimes;
    return fuse_main(static_cast<int>(fuseArgs.size()), fuseArgs.data(), &operations, nullptr);
}
