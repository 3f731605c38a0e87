/*
 * Mounts a tmpfs on a folder inside a temporary one and unmounts it on destruction. Without root,
 * or when the mount fails, the object still exists but holds the reason instead, so a test must
 * look at Mounted() before it relies on the size limit.
 */
#include "tests/support/MountedFolder.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kuzo::test {

MountedFolder::MountedFolder(std::int64_t bytes, std::int64_t files)
    : mountPoint_(holder_.Path("mnt/")) {
    ::mkdir(mountPoint_.c_str(), 0755);
    if (::geteuid() != 0) {
        why_ = "mounting a file system of its own needs root";
        return;
    }
    // For 65536 bytes and 8 files the options read "size=65536,nr_inodes=8"; with 0 files the
    // second part is left out.
    std::string options = "size=" + std::to_string(bytes);
    if (files != 0) {
        options += ",nr_inodes=" + std::to_string(files);
    }
    mounted_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    if (!mounted_) {
        why_ = "cannot mount a tmpfs here";
    }
}

// The unmount comes before holder_ is destroyed, since the mount point lies inside its folder.
// MNT_DETACH lets it succeed even while something there is still open.
MountedFolder::~MountedFolder() {
    if (mounted_) {
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }
}

std::int64_t MountedFolder::FreeBytes() const {
    struct statvfs space {};
    ::statvfs(mountPoint_.c_str(), &space);
    // f_bavail counts blocks of f_frsize bytes and leaves out those reserved for root.
    return static_cast<std::int64_t>(space.f_bavail * space.f_frsize);
}

void MountedFolder::MakeReadOnly() {
    if (mounted_ &&
        ::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ADD_FAILURE() << "cannot mount " << mountPoint_ << " read-only again";
    }
}

} // namespace kuzo::test
