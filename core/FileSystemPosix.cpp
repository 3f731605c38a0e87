/*
 * Answers questions about paths with plain stat calls and reads or changes the process's current
 * directory. ProbeFile, GetFileSize and IsSameFile follow links to their targets, while
 * NameIsTaken and IsFolder use lstat and judge the name itself. No answer is kept, so each holds
 * only for the moment of its call.
 */
#include "core/Failure.h"
#include "core/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kuzo {

FileProbe ProbeFile(const std::string& path) {
    struct stat info {};
    if (path.empty()) {
        return {FileKind::Missing, -1, std::strerror(ENOENT)};
    }
    // Whatever makes stat fail gives Missing, a folder that may not be searched too; only the
    // error text tells the cases apart.
    if (::stat(path.c_str(), &info) != 0) {
        return {FileKind::Missing, -1, std::strerror(errno)};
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
    // An empty regular file gives 0, so -1 stays free for everything that has no such size.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

// Inode numbers repeat between file systems, so the device must match too. Two equal paths to a
// missing file give false.
bool IsSameFile(const std::string& first, const std::string& second) noexcept {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A link whose target is gone still takes the name; a folder does not.
bool NameIsTaken(const std::string& path) noexcept {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// A link to a folder gives false, since lstat does not follow it.
bool IsFolder(const std::string& path) noexcept {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string CurrentDirectory() {
    std::vector<char> buffer(256);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            const int error = errno;
            ThrowSystemFailure(error, "cannot read the current directory");
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

void ReturnToDirectory(const std::string& startDir) {
    if (::chdir(startDir.c_str()) != 0) {
        // Saved first, since building the message may change errno.
        const int error = errno;
        ThrowSystemFailure(error, "cannot return to the start directory '" + startDir + "'");
    }
}

} // namespace kuzo
