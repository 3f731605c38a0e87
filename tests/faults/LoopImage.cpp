/*
 * Drives `losetup`, the mkfs programs and `mount` to keep a file system on a loop device for as
 * long as one object lives. Make sizes and formats an image, Mount takes one as it is; both then
 * attach it, which sets `loop_`, and mount that device. Neither throws a failure: the object comes
 * back with `why_` filled and `mounted_` false, so a caller asks Mounted() first. CopyAsItStands
 * needs the attached device, whose counters tell whether its copy is of one moment. The destructor
 * undoes only the steps that were reached.
 */
#include "tests/faults/LoopImage.h"

#include "tests/disks/Disk.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kuzo::test {

namespace {

// Large enough for the smallest xfs that mkfs.xfs makes; the image is sparse.
constexpr off_t ImageBytes = 320 << 20;

struct Kind {
    const char* type;    // as mount -t takes it
    const char* mkfs;    // the program that makes it, with its options before the image
    const char* package; // the Debian package of that program
};

// Ext4 leaves the switch for the return below it, here and in MakeCommand, so an enumerator added
// without a case would be made and mounted as ext4.
Kind KindOf(KernelFileSystem kind) {
    switch (kind) {
    case KernelFileSystem::Xfs:
        return {"xfs", "mkfs.xfs", "xfsprogs"};
    case KernelFileSystem::Btrfs:
        return {"btrfs", "mkfs.btrfs", "btrfs-progs"};
    case KernelFileSystem::Ext4:
        break;
    }
    return {"ext4", "mkfs.ext4", "e2fsprogs"};
}

// The program named first here must stay the one that KindOf gives, which Missing looks for and
// Make names in its failure.
std::vector<std::string> MakeCommand(KernelFileSystem kind, const std::string& image) {
    switch (kind) {
    case KernelFileSystem::Xfs:
        return {"mkfs.xfs", "-q", "-f", image};
    case KernelFileSystem::Btrfs:
        return {"mkfs.btrfs", "-q", "-f", image};
    case KernelFileSystem::Ext4:
        break;
    }
    return {"mkfs.ext4", "-q", "-F", image};
}

// What the block layer counts of the writes that reached the device: those completed (data,
// discards, flushes) and those under way. The same before and after a read of the image, with
// none under way, means that nothing was written to it meanwhile.
std::vector<unsigned long long> WritesOf(const std::string& loop) {
    // "/dev/loop7" gives "/sys/block/loop7/stat".
    std::ifstream stat("/sys/block/" + loop.substr(loop.rfind('/') + 1) + "/stat");
    std::vector<unsigned long long> fields;
    for (unsigned long long field; stat >> field;) {
        fields.push_back(field);
    }
    std::vector<unsigned long long> writes;
    // Counted from 0: writes completed, requests in flight, discards completed, flushes completed.
    // Older kernels print fewer fields, and those that are absent are left out.
    for (const std::size_t at : {4, 8, 11, 15}) {
        if (at < fields.size()) {
            writes.push_back(fields[at]);
        }
    }
    return writes;
}

// Entry 1 is the in-flight count. A stat file that could not be read yields no entries and counts
// as busy, so no copy is accepted without counters to vouch for it.
bool NoneUnderWay(const std::vector<unsigned long long>& writes) {
    return writes.size() > 1 && writes[1] == 0;
}

// The image's bytes where it holds any, its holes left as holes.
bool CopySparse(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    struct stat info {};
    // Setting the full length first makes the whole copy one hole, so a hole at the image's end
    // needs no write.
    bool done =
        in >= 0 && out >= 0 && ::fstat(in, &info) == 0 && ::ftruncate(out, info.st_size) == 0;
    const auto buffer = std::make_unique_for_overwrite<char[]>(1 << 20);
    for (off_t data = 0; done;) {
        data = ::lseek(in, data, SEEK_DATA);
        if (data < 0) {
            // ENXIO says that no data follows this offset, the loop's one good end.
            done = errno == ENXIO;
            break;
        }
        const off_t hole = ::lseek(in, data, SEEK_HOLE);
        // The end of a file counts as a hole, so data that runs up to it still has an end; -1 from
        // a failed lseek stops the copy.
        done = hole > data;
        for (; done && data < hole;) {
            const auto want = static_cast<std::size_t>(std::min<off_t>(hole - data, 1 << 20));
            const ssize_t got = ::pread(in, buffer.get(), want, data);
            done =
                got > 0 && ::pwrite(out, buffer.get(), static_cast<std::size_t>(got), data) == got;
            // Moves on by what was read, which may be less than asked: 2.5 MiB of data takes at
            // least three rounds.
            data += got;
        }
    }
    if (in >= 0) {
        ::close(in);
    }
    if (out >= 0) {
        ::close(out);
    }
    return done;
}

} // namespace

LoopImage::LoopImage(KernelFileSystem kind, std::string image, std::string folder)
    : kind_(kind), image_(std::move(image)), folder_(std::move(folder)) {}

std::string LoopImage::Missing(KernelFileSystem kind) {
    if (::geteuid() != 0) {
        return "loop devices and mounts need root";
    }
    if (::access("/dev/loop-control", F_OK) != 0) {
        return "no loop devices here (/dev/loop-control is missing)";
    }
    const Kind what = KindOf(kind);
    for (const auto& [program, package] :
         {std::pair{what.mkfs, what.package}, std::pair{"losetup", "mount"}}) {
        if (FindProgram(program).empty()) {
            return std::string(program) + " is missing (Debian package " + package + ")";
        }
    }
    return "";
}

std::unique_ptr<LoopImage> LoopImage::Make(KernelFileSystem kind, const std::string& image,
                                           const std::string& folder) {
    // The constructor is private, out of reach of std::make_unique.
    std::unique_ptr<LoopImage> disk(new LoopImage(kind, image, folder));
    const int fd = ::open(image.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = fd >= 0 && ::ftruncate(fd, ImageBytes) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    std::string said;
    if (!sized) {
        disk->why_ = "cannot make the image " + image;
    } else if (!RunProgram(MakeCommand(kind, image), &said)) {
        disk->why_ = std::string(KindOf(kind).mkfs) + " failed: " + said;
    } else if (disk->Attach()) {
        disk->mounted_ = disk->MountIt();
    }
    return disk;
}

std::unique_ptr<LoopImage> LoopImage::Mount(KernelFileSystem kind, const std::string& image,
                                            const std::string& folder) {
    std::unique_ptr<LoopImage> disk(new LoopImage(kind, image, folder));
    if (disk->Attach()) {
        disk->mounted_ = disk->MountIt();
    }
    return disk;
}

bool LoopImage::Attach() {
    std::string said;
    if (!RunProgram({"losetup", "--find", "--show", image_}, &said)) {
        why_ = "losetup failed: " + said;
        return false;
    }
    loop_ = said.substr(0, said.find_last_not_of(" \n") + 1);
    return true;
}

bool LoopImage::MountIt() {
    ::mkdir(folder_.c_str(), 0755);
    std::string said;
    // Mounted writable, since replaying the journal or log changes the image.
    if (!RunProgram({"mount", "-t", KindOf(kind_).type, loop_, folder_}, &said)) {
        why_ = "mount failed: " + said;
        return false;
    }
    return true;
}

bool LoopImage::CopyAsItStands(const std::string& copy) {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::vector<unsigned long long> before = WritesOf(loop_);
        if (!NoneUnderWay(before)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (!CopySparse(image_, copy)) {
            why_ = "cannot copy the image " + image_;
            return false;
        }
        // `before` had nothing in flight, so equality also rules out a write still pending. If
        // completed writes went from 120 to 121, the copy is dropped and the next attempt
        // truncates it.
        if (WritesOf(loop_) == before) {
            return true;
        }
    }
    why_ = "the kernel kept writing to " + loop_ + " while its image was copied";
    return false;
}

LoopImage::~LoopImage() {
    // A busy mount refuses the plain unmount; the lazy one takes it out of the tree at once. This
    // comes before the detach because a mounted file system holds its device.
    if (mounted_ && ::umount2(folder_.c_str(), 0) != 0) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // Also runs when the mount failed after the attach. It gives up after 50 tries, 100 ms apart.
    for (int i = 0; !loop_.empty() && i < 50 && !RunProgram({"losetup", "-d", loop_}); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace kuzo::test
