// A folder on a small file system of its own, mounted for one test, that fills up like a full disk.
// Mounting needs root; elsewhere the test is skipped with the reason.
#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <string>

namespace kuzo::test {

class MountedFolder {
public:
    // Mounts a tmpfs of `bytes` bytes, and of `files` files and folders when it is not 0;
    // Mounted() tells whether that worked and Why() why not.
    explicit MountedFolder(std::int64_t bytes, std::int64_t files = 0);
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;
    ~MountedFolder();

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // The mounted folder with a trailing separator.
    const std::string& Dir() const { return mountPoint_; }
    std::string Path(const std::string& name) const { return mountPoint_ + name; }
    // What the file system reports as free for an ordinary user.
    std::int64_t FreeBytes() const;
    // Mounts it again read-only, as a card whose lock is set: what it holds stays readable.
    void MakeReadOnly();

private:
    TempDir holder_;
    std::string mountPoint_;
    std::string why_;
    bool mounted_ = false;
};

// Skips the test when the folder could not be mounted.
#define KUZO_SKIP_UNLESS_MOUNTED(folder)                                                           \
    if (!(folder).Mounted()) {                                                                     \
        GTEST_SKIP() << (folder).Why();                                                            \
    }

} // namespace kuzo::test
