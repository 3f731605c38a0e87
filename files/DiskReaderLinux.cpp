/*
 * Reads a file back through its own descriptor. The constructor drops the cached pages and, where
 * they can be counted, fails if some remain, unless memory is the file's storage; Next then gives
 * the bytes in order from one buffer, so each read overwrites the span given before.
 */
#include "core/Failure.h"
#include "files/DiskReader.h"
#include "files/PageCache.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace kuzo {

namespace {

std::string CannotReadBack(const FileSlot& file) {
    return "cannot read '" + file.Path() + "' back from the disk";
}

// tmpfs and ramfs keep a file's bytes in its cached pages and nowhere else.
bool MemoryIsTheDisk(int fd) {
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 &&
           (info.f_type == TMPFS_MAGIC || info.f_type == static_cast<long>(RAMFS_MAGIC));
}

} // namespace

// At least 1, since with 0 Next would give an empty span at once, which means the file's end.
DiskReader::DiskReader(FileSlot& file, std::size_t most)
    : file_(file), most_(std::max<std::size_t>(most, 1)),
      buffer_(AlignedBuffer(most_, alignof(std::max_align_t))), reader_(file.Native()) {
    const int fd = static_cast<int>(reader_);
    if (const int error = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED); error != 0) {
        ThrowSystemFailure(error, CannotReadBack(file));
    }
    const std::optional<CachedPages> pages = CachedPagesOf(fd);
    if (pages && pages->cached > 0 && !MemoryIsTheDisk(fd)) {
        throw Failure(EBUSY, CannotReadBack(file) + ": " + std::to_string(pages->cached) +
                                 " of its pages stay in the system's memory");
    }
}

DiskReader::~DiskReader() = default;

std::span<const std::uint8_t> DiskReader::Next() {
    if (ended_) {
        return {};
    }
    const int fd = static_cast<int>(reader_);
    std::size_t done = 0;
    while (done < most_) {
        const ssize_t got =
            ::pread(fd, buffer_.get() + done, most_ - done, static_cast<off_t>(position_ + done));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ThrowSystemFailure(error, CannotReadBack(file_));
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    position_ += done;
    // pread may give less than asked before the end, hence the loop: a span that is not full then
    // means the end. With most_ at 4096, a file of 8192 bytes comes as two full spans and an empty
    // one.
    ended_ = done < most_;
    return {buffer_.get(), done};
}

} // namespace kuzo
