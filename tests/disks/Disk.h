// A disk of a kind that users keep obbs on, made for one test: a FAT or exFAT card, an NTFS stick,
// each through the FUSE driver that stands in for the kernel's on a machine without it, an ext4
// disk, or a disk with faults (a folder through kuzo-faultfs, or ext4 on a loop device whose
// writes fail). Making one needs root; elsewhere, or when a driver is missing, the test is
// skipped with the reason.
#pragma once

#include "tests/support/MountedFolder.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kuzo::test {

enum class DiskKind {
    Fat,          // FAT32 through fusefat
    ExFat,        // exFAT through exfat-fuse
    Ntfs,         // NTFS through ntfs-3g
    Ext4,         // ext4 on a loop device
    Faulty,       // a folder passed through kuzo-faultfs, with its options
    FailingWrites // ext4 without a journal on a loop device whose file lies on kuzo-faultfs
};

struct DiskOptions {
    std::int64_t bytes = 64 << 20;
    std::string cluster{};                   // exFAT's cluster size, as mkfs.exfat takes it ("32K")
    std::vector<std::string> faultOptions{}; // kuzo-faultfs's options, for Faulty
    // The share of ext4's blocks kept for root, as mkfs.ext4 -m takes it; -1: mkfs.ext4's own.
    int reservedPercent = -1;
    // The disk's image lies in memory (a tmpfs of its own), so that its syncs cost no writes to
    // the machine's disk: for tests that convert thousands of times.
    bool inMemory = false;
    // Every user reaches the disk's folder, and a FUSE driver serves them all (allow_other), as
    // when root mounts a card that other users use.
    bool forEveryUser = false;
};

// The program's path as a shell finds it; empty when it is not installed.
std::string FindProgram(const std::string& name);
// Runs the command (found on PATH), with /dev/null as its input, and waits for it: whether it
// exited with 0, and in `said` what it wrote to its standard output and error.
bool RunProgram(const std::vector<std::string>& command, std::string* said = nullptr);

class Disk {
public:
    explicit Disk(DiskKind kind, DiskOptions options = {});
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;
    ~Disk();

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    // The disk's folder with a trailing separator.
    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + name; }

    // FailingWrites: from now on every write of the disk fails, or none does; it returns once
    // kuzo-faultfs says that it has taken the change in.
    void FailWrites(bool fail);
    // Unmounts the disk and mounts it again, so that what is read comes from the disk and not from
    // memory: for FAT and exFAT, what their drivers wrote to the image. FailingWrites: as it was.
    // Faulty: kuzo-faultfs ends (in its power-cut mode the power goes with it) and starts again
    // with these options.
    void Remount(const std::vector<std::string>& faultOptions = {});

private:
    bool Make(DiskKind kind, const DiskOptions& options);
    bool StartFaultFs(const std::string& backing, const std::string& mountPoint,
                      std::vector<std::string> options);
    // Mounts the image that Make made, as its kind is mounted.
    bool MountImage();

    TempDir holder_;
    std::unique_ptr<MountedFolder> memory_; // where the image lies, for inMemory
    DiskKind kind_;
    bool forEveryUser_ = false;
    std::string dir_;
    std::string image_;
    std::string loop_;      // the loop device, when one is used
    std::string fuseMount_; // kuzo-faultfs's or fusefat's mount point, when one runs
    pid_t daemon_ = -1;     // the FUSE driver that runs in the foreground, when one does
    int answers_ = -1;      // where kuzo-faultfs answers FailWrites
    std::string why_;
    bool mounted_ = false;
};

#define KUZO_SKIP_UNLESS_MOUNTED_DISK(disk)                                                        \
    if (!(disk).Mounted()) {                                                                       \
        GTEST_SKIP() << (disk).Why();                                                              \
    }

} // namespace kuzo::test
