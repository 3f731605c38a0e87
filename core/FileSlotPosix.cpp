#include "core/Failure.h"
#include "core/FileSlot.h"
#include "core/KernelCopy.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {

namespace {

int OpenRetrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Whether the descriptor is on a regular file that holds count more bytes after its position.
bool Holds(int fd, std::size_t count) {
    struct stat info {};
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size - position >= static_cast<off_t>(count);
}

// Starts writing out the pages that the last `count` bytes before the position completed, without
// waiting. A page that a later write fills further is left for later: written out now, it would
// be written again. Pages cached in one piece are aligned to their size and none is larger than
// 2 MiB, so only whole 2 MiB stretches go. A hint: a failure to write them shows where it would
// have without it.
void StartWritingOut(int fd, off_t count) {
    constexpr off_t Grain = 2 << 20;
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    const off_t from = (end - count) / Grain * Grain;
    const off_t upTo = end / Grain * Grain;
    if (from >= 0 && upTo > from) {
        ::sync_file_range(fd, from, upTo - from, SYNC_FILE_RANGE_WRITE);
    }
}

bool IsRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

void FileSlot::OpenForReading(const std::string& path) {
    Close();
    const int fd = OpenRetrying(path, O_RDONLY);
    if (fd < 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot open '" + path + "' for reading");
    }
    Adopt(fd, path);
}

void FileSlot::OpenForWriting(const std::string& path) {
    Close();
    const int fd = OpenRetrying(path, O_RDWR | O_CREAT);
    if (fd < 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot open '" + path + "' for writing");
    }
    Adopt(fd, path);
}

void FileSlot::Close() noexcept {
    if (IsOpen()) {
        // Not retried on EINTR: the descriptor is gone either way on Linux.
        ::close(static_cast<int>(file_));
        file_ = NoNativeFile;
        path_.clear();
    }
}

void FileSlot::CloseChecked() {
    if (!IsOpen()) {
        return;
    }
    const std::string path = path_;
    const int fd = static_cast<int>(file_);
    file_ = NoNativeFile;
    path_.clear();
    if (::close(fd) != 0 && errno != EINTR) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot write '" + path + "'");
    }
}

std::size_t FileSlot::ReadSome(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::read(static_cast<int>(file_), bytes.data() + done, bytes.size() - done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ThrowSystemFailure(error, "cannot read '" + path_ + "'");
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void FileSlot::WriteAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::write(static_cast<int>(file_), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ThrowSystemFailure(error, "cannot write '" + path_ + "'");
        }
        if (put == 0) {
            ThrowSystemFailure(ENOSPC, "cannot write '" + path_ + "'");
        }
        done += static_cast<std::size_t>(put);
    }
}

void FileSlot::CopyFrom(FileSlot& source, std::span<std::uint8_t> buffer) {
    // Only a chunk that the source holds in full goes through the kernel: a source that ends early
    // then leaves nothing of the chunk written, as on the buffered path, which reads first.
    const int from = static_cast<int>(source.file_);
    const int to = static_cast<int>(file_);
    const std::size_t moved = IsRegular(to) && Holds(from, buffer.size())
                                  ? SpliceBetween(from, to, buffer.size(), source.path_)
                                  : 0;
    const std::span rest = buffer.subspan(moved);
    const std::size_t got = source.ReadSome(rest);
    if (got != rest.size()) {
        ThrowEndedEarly(source.path_, moved + got, buffer.size());
    }
    WriteAll(rest);
    if (writeBehind_) {
        StartWritingOut(to, static_cast<off_t>(buffer.size()));
    }
}

bool FileSlot::IsFileAt(const std::string& path) const {
    struct stat mine {};
    struct stat theirs {};
    return IsOpen() && ::fstat(static_cast<int>(file_), &mine) == 0 &&
           ::stat(path.c_str(), &theirs) == 0 && mine.st_dev == theirs.st_dev &&
           mine.st_ino == theirs.st_ino;
}

std::int64_t FileSlot::CurrentSize() const {
    struct stat info {};
    if (::fstat(static_cast<int>(file_), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

} // namespace kuzo
