#include "core/Failure.h"
#include "core/FileSystem.h"
#include "core/PathAtLinux.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kuzo {

namespace {

// What stat or lstat (without follow) say of the path; an errno, or 0.
int StatOf(const std::string& path, struct stat& info, bool follow) {
    if (path.empty()) {
        return ENOENT;
    }
    const PathAt at(path);
    if (at.Error() != 0) {
        return at.Error();
    }
    return ::fstatat(at.Folder(), at.Rest(), &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                                           : errno;
}

} // namespace

FileProbe ProbeFile(const std::string& path) {
    struct stat info {};
    if (const int error = StatOf(path, info, true); error != 0) {
        return {FileKind::Missing, -1, std::strerror(error)};
    }
    if (S_ISREG(info.st_mode)) {
        return {FileKind::Regular, info.st_size, {}};
    }
    if (S_ISDIR(info.st_mode)) {
        return {FileKind::Folder, -1, {}};
    }
    if (S_ISFIFO(info.st_mode)) {
        return {FileKind::Pipe, -1, {}};
    }
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        return {FileKind::Device, -1, {}};
    }
    return {FileKind::Other, -1, {}};
}

std::int64_t GetFileSize(const std::string& path) noexcept {
    struct stat info {};
    if (StatOf(path, info, true) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            const int error = errno;
            ThrowSystemFailure(error, "cannot read the current directory");
        }
        // A path of 300 characters fails at 256 bytes and fits at 512.
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

void ReturnToDirectory(const std::string& startDir) {
    // A folder deeper than the path limit is entered by its descriptor.
    const PathAt at(startDir);
    int error = at.Error();
    if (error == 0) {
        const int fd = ::openat(at.Folder(), at.Rest(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fchdir(fd) != 0) {
            error = errno;
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    if (error != 0) {
        ThrowSystemFailure(error, "cannot return to the start directory '" + startDir + "'");
    }
}

} // namespace kuzo
