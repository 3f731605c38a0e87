/*
 * Implements the test folder and the file helpers with POSIX calls and the standard library. A
 * TempDir creates its folder when it is built and deletes it when it goes; the free functions take
 * any path and do not depend on it. A failure to create, read, write or size something throws,
 * while errors of the final cleanup are ignored.
 */
#include "tests/support/FolderListing.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kuzo-test-XXXXXX").string();
    // mkdtemp fills in the X characters in place and creates the folder in the same step, so tests
    // that run at once get different folders.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    dir_ = pattern + "/";
}

TempDir::~TempDir() {
    // Selects the overload that reports errors here instead of throwing them out of a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state too, so this check covers it as well.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

Bytes ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot read " + path);
    }
    // Straight into the bytes: copied byte by byte, as a debug build does, a file of tens of
    // megabytes takes a second.
    struct stat info {};
    // The extra byte leaves room for the read that reports the end: a file of 10 bytes gets a
    // buffer of 11 and never grows it. A size of zero or an unknown one starts with 65536 bytes.
    Bytes bytes(::fstat(fd, &info) == 0 && info.st_size > 0 ? info.st_size + 1 : 1 << 16);
    std::size_t done = 0;
    ssize_t got;
    while ((got = ::read(fd, bytes.data() + done, bytes.size() - done)) > 0) {
        done += static_cast<std::size_t>(got);
        // With a full buffer the next read would ask for 0 bytes and look like the end of the
        // file.
        if (done == bytes.size()) {
            bytes.resize(2 * bytes.size());
        }
    }
    ::close(fd);
    if (got < 0) {
        throw std::runtime_error("cannot read " + path);
    }
    bytes.resize(done);
    return bytes;
}

void MakeSparseFile(const std::string& path, std::int64_t size, const Bytes& head) {
    WriteFile(path, head);
    if (truncate(path.c_str(), size) != 0) {
        throw std::runtime_error("cannot size " + path);
    }
}

bool Exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link with a missing target still exists.
    return lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // The iterator promises no order; sorted names can be compared directly.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CurrentDir() {
    return std::filesystem::current_path().string();
}

} // namespace kuzo::test
