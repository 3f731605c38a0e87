// An open file's bytes as its disk holds them, not as the system's cache of the file holds them.
//
// Linux: the file's cached pages are dropped (POSIX_FADV_DONTNEED), which after the file's data
// sync drops every one of them, and then it is read as any file: each page comes from the disk
// again. Where the kernel tells (cachestat, Linux 6.5), a page that stayed is a failure rather
// than a comparison with memory; on tmpfs and ramfs memory is the disk and the pages stay by
// right. A file of a FUSE file system is read from its driver, which may answer from a cache of
// its own. O_DIRECT is not used: tmpfs before Linux 6.6 and some FUSE drivers refuse it, ext4
// with data=journal and btrfs for compressed files answer it from the cache all the same, and it
// leaves cached pages that may differ from the disk.
//
// Windows: a second handle on the file without buffering, read in whole sectors into memory
// aligned to them.
#pragma once

#include "files/FileSlot.h"

#include <cstdint>
#include <memory>
#include <new>
#include <span>

namespace kuzo {

class DiskReader {
public:
    // The file's data must be on the disk (SyncData). Reads of at most `most` bytes at a time,
    // rounded to whole sectors where the system needs them. A read-back that the system refuses is
    // a Failure with its reason.
    DiskReader(FileSlot& file, std::size_t most);
    DiskReader(const DiskReader&) = delete;
    DiskReader& operator=(const DiskReader&) = delete;
    ~DiskReader();

    // The most bytes that Next gives at a time.
    std::size_t Most() const { return most_; }
    // The file's next bytes, from its first on: at most Most() of them, none once it has ended.
    std::span<const std::uint8_t> Next();

private:
    struct AlignedDelete {
        std::align_val_t alignment;
        void operator()(std::uint8_t* bytes) const { ::operator delete[](bytes, alignment); }
    };
    using Buffer = std::unique_ptr<std::uint8_t[], AlignedDelete>;
    static Buffer AlignedBuffer(std::size_t bytes, std::size_t alignment) {
        const std::align_val_t aligned{alignment};
        return Buffer(static_cast<std::uint8_t*>(::operator new[](bytes, aligned)),
                      AlignedDelete{aligned});
    }

    FileSlot& file_;
    std::size_t most_ = 0;
    Buffer buffer_;
    // What the reads go through: the file's own descriptor (Linux), or a second handle on the file
    // without buffering, which the reader closes (Windows).
    NativeFile reader_ = NoNativeFile;
    std::uint64_t position_ = 0; // where the next read starts
    bool ended_ = false;         // a read came short: the file has ended
};

} // namespace kuzo
