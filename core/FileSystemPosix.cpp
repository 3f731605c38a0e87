#include "core/Failure.h"
#include "core/FileSystem.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kuzo {

std::int64_t GetFileSize(const std::string& path) noexcept {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

bool IsSameFile(const std::string& first, const std::string& second) noexcept {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool NameIsTaken(const std::string& path) noexcept {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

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
        const int error = errno;
        ThrowSystemFailure(error, "cannot return to the start directory '" + startDir + "'");
    }
}

} // namespace kuzo
