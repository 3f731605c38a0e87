#include "core/Failure.h"
#include "core/FileSystem.h"
#include "core/PageCache.h"
#include "core/Paths.h"
#include "core/StagedOutput.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kuzo {

namespace {

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// ".kuzo-1f2e3d4c.part": short whatever the output's name, so that a name of 255 bytes still
// leaves room, and hidden from the usual listings.
std::string HiddenName(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".kuzo-%08x.part", static_cast<unsigned>(random()));
    return folder + name;
}

// A file of the folder without a name; -1 where the file system cannot make one (FAT, some
// network file systems), or where /proc, through which it is given a name, is missing.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) == 0) {
        return OpenRetrying(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR);
    }
#endif
    errno = EOPNOTSUPP;
    return -1;
}

bool CannotBeUnnamed(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOENT;
}

[[noreturn]] void ThrowCannotOpen(int error, const std::string& target) {
    ThrowSystemFailure(error, "cannot open '" + target + "' for writing");
}

void CheckFreeSpace(int fd, const std::string& folder, std::uint64_t bytes) {
    struct statvfs space {};
    if (::fstatvfs(fd, &space) != 0) {
        return; // a file system that cannot tell its free space is not refused for it
    }
    const std::uint64_t available = std::uint64_t{space.f_bavail} * space.f_frsize;
    if (available < bytes) {
        throw Failure(ENOSPC, "not enough space in '" + (folder.empty() ? "./" : folder) +
                                  "': " + std::to_string(bytes) + " bytes needed, " +
                                  std::to_string(available) + " free");
    }
}

// The replaced file's permission bits, and its owner and group where the process may set them.
void TakeOverAttributes(const std::string& from, const std::string& to) {
    struct stat old {};
    if (::lstat(from.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        return;
    }
    ::chmod(to.c_str(), old.st_mode & 07777);
    [[maybe_unused]] const int ignored = ::chown(to.c_str(), old.st_uid, old.st_gid);
}

// Renames without replacing; false when the name is taken.
bool RenameIfFree(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot write '" + to + "'");
    }
    // A file system without the no-replace rename: a hard link fails on a taken name as well.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    // No hard links either (FAT): only a look before the rename is left.
    if (::access(to.c_str(), F_OK) == 0 || errno != ENOENT) {
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot write '" + to + "'");
    }
    return true;
}

} // namespace

void StagedOutput::Begin(const std::string& target, std::uint64_t bytes) {
    Discard();
    target_ = target;
    if (IsFolder(target)) {
        ThrowCannotOpen(EISDIR, target);
    }
    // A file that will be replaced: its cached pages are of no more use, and file systems such as
    // ext4 write the new file out before the rename over it returns.
    const bool replacing = NameIsTaken(target);
    if (replacing) {
        ForgetCachedPages(target);
    }
    const std::string folder = FolderOf(target);
    int fd = OpenUnnamed(folder);
    unnamed_ = fd >= 0;
    if (fd < 0) {
        if (!CannotBeUnnamed(errno)) {
            ThrowCannotOpen(errno, target);
        }
        for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
            hidden_ = HiddenName(folder);
            fd = OpenRetrying(hidden_.c_str(), O_RDWR | O_CREAT | O_EXCL);
            if (fd < 0 && errno != EEXIST) {
                const int error = errno;
                hidden_.clear();
                ThrowCannotOpen(error, target);
            }
        }
        if (fd < 0) {
            hidden_.clear();
            ThrowCannotOpen(EEXIST, target);
        }
    }
    file_.Adopt(fd, target);
    if (replacing) {
        file_.WriteBehind();
    }
    begun_ = true;
    try {
        CheckFreeSpace(fd, folder, bytes);
    } catch (...) {
        Discard();
        throw;
    }
}

void StagedOutput::GiveHiddenName() {
    const std::string procPath = "/proc/self/fd/" + std::to_string(file_.Native());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = HiddenName(FolderOf(target_));
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            hidden_ = name;
            unnamed_ = false;
            return;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    const int error = errno;
    ThrowSystemFailure(error, "cannot write '" + target_ + "'");
}

bool StagedOutput::Commit(bool replace) {
    if (file_.IsOpen()) {
        if (unnamed_) {
            GiveHiddenName();
        }
        file_.CloseChecked();
    }
    if (replace) {
        TakeOverAttributes(target_, hidden_);
        if (::rename(hidden_.c_str(), target_.c_str()) != 0) {
            const int error = errno;
            ThrowSystemFailure(error, "cannot write '" + target_ + "'");
        }
    } else if (!RenameIfFree(hidden_, target_)) {
        return false;
    }
    hidden_.clear();
    begun_ = false;
    return true;
}

void StagedOutput::Discard() noexcept {
    file_.Close();
    if (!hidden_.empty()) {
        ::unlink(hidden_.c_str());
        hidden_.clear();
    }
    unnamed_ = false;
    begun_ = false;
}

} // namespace kuzo
