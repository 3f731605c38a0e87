// A disk of one of the kernel's own file systems (ext4, xfs, btrfs) on a loop device, whose image
// file lies in a tmpfs: what the loop device is given lands in the image's pages at once, and a
// flush has nothing more to write, so the image holds exactly the writes that the kernel issued
// to the disk, and none that it still keeps in its own cache. A copy of it taken right after the
// process that wrote is killed is what a power cut at that moment leaves on a disk: mounted, its
// journal or log is replayed as after a real one. Making one needs root and loop devices;
// elsewhere Why() says what is missing.
#pragma once

#include <memory>
#include <string>

namespace kuzo::test {

enum class KernelFileSystem { Ext4, Xfs, Btrfs };

class LoopImage {
public:
    // Makes a new file system in the image file and mounts it at the folder.
    static std::unique_ptr<LoopImage> Make(KernelFileSystem kind, const std::string& image,
                                           const std::string& folder);
    // Mounts the image that a cut left, as the system mounts a disk after a power cut.
    static std::unique_ptr<LoopImage> Mount(KernelFileSystem kind, const std::string& image,
                                            const std::string& folder);
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;
    // Unmounts the disk and lets its loop device go.
    ~LoopImage();

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }

    // Copies the image as the loop device holds it now into the file `copy`: taken again until no
    // write reached the device while it was read (the kernel may still write back in its own
    // time), so that the copy is one moment's. False, with Why(), when it cannot be had.
    bool CopyAsItStands(const std::string& copy);

    // Why a file system of this kind cannot be made here; empty when it can.
    static std::string Missing(KernelFileSystem kind);

private:
    LoopImage(KernelFileSystem kind, std::string image, std::string folder);
    bool Attach();
    bool MountIt();

    KernelFileSystem kind_;
    std::string image_;
    std::string folder_;
    std::string loop_; // "/dev/loop7"
    std::string why_;
    bool mounted_ = false;
};

} // namespace kuzo::test
