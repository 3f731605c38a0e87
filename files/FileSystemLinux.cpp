/*
 * Answers queries by path with stat calls and puts the process back into its start directory.
 * Paths go through PathAt, which gives a folder descriptor and the rest of the path for the calls
 * that take both; its Error is checked before either is used. ProbeFile reports a failure in its
 * result, CurrentDirectory throws it, and ReturnToDirectory swallows it.
 */
#include "core/Failure.h"
#include "files/FileKindLinux.h"
#include "files/FileSystem.h"
#include "files/PathAtLinux.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kuzo {

FileProbe ProbeFile(const std::string& path) {
    if (path.empty()) {
        return {FileKind::Missing, -1, std::strerror(ENOENT), false, ENOENT};
    }
    const PathAt at(path);
    struct stat info {};
    // Flags of 0 follow links, so a link whose target is gone counts as missing.
    if (at.Error() != 0 || ::fstatat(at.Folder(), at.Rest(), &info, 0) != 0) {
        const int error = at.Error() != 0 ? at.Error() : errno;
        return {FileKind::Missing, -1, std::strerror(error), false, error};
    }
    const FileKind kind = KindOf(info.st_mode);
    return {kind, kind == FileKind::Regular ? info.st_size : -1, {}};
}

bool IsNoSuchFile(std::int32_t errorNumber) {
    return errorNumber == ENOENT || errorNumber == ENOTDIR;
}

std::string CurrentDirectory() {
    std::vector<char> buffer(256);
    // A 300-character directory fails with ERANGE at 256 bytes and fits after one doubling to 512.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            const int error = errno;
            ThrowSystemFailure(error, "cannot read the current directory");
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

void ReturnToDirectory(const std::string& startDir) noexcept {
    try {
        // A folder deeper than the path limit is entered by its descriptor.
        const PathAt at(startDir);
        const int fd = at.Error() != 0
                           ? -1
                           : ::openat(at.Folder(), at.Rest(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        struct stat start {};
        struct stat here {};
        // An inode number is unique only within its device, so both must match. A current
        // directory that cannot be looked at counts as elsewhere.
        if (::fstat(fd, &start) != 0 || ::stat(".", &here) != 0 || start.st_dev != here.st_dev ||
            start.st_ino != here.st_ino) {
            [[maybe_unused]] const int ignored = ::fchdir(fd);
        }
        ::close(fd);
    } catch (...) {
        // Only memory for the path's pieces can run out; the process stays where it is.
    }
}

} // namespace kuzo
