#include "core/FileSlot.h"

#include "core/Failure.h"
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

[[noreturn]] void ThrowEndedEarly(const std::string& path, std::size_t got, std::size_t wanted) {
    throw Failure(EIO, "cannot read '" + path + "': got " + std::to_string(got) + " of " +
                           std::to_string(wanted) + " bytes; the file changed while it was read");
}

} // namespace

void FileSlot::OpenForReading(const std::string& path) {
    Close();
    fd_ = OpenRetrying(path, O_RDONLY);
    if (fd_ < 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot open '" + path + "' for reading");
    }
    path_ = path;
}

void FileSlot::OpenForWriting(const std::string& path) {
    Close();
    fd_ = OpenRetrying(path, O_RDWR | O_CREAT);
    if (fd_ < 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot open '" + path + "' for writing");
    }
    path_ = path;
}

void FileSlot::Truncate() {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot examine '" + path_ + "'");
    }
    // An empty file is left alone: on ext4 cutting a file to length 0 marks its data to be flushed
    // when it is closed, which kept a new 1 GiB output waiting up to 0.7 s in close.
    if (S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(fd_, 0) != 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot empty '" + path_ + "'");
    }
}

void FileSlot::Close() noexcept {
    if (fd_ >= 0) {
        // Not retried on EINTR: the descriptor is gone either way on Linux.
        ::close(fd_);
        fd_ = -1;
        path_.clear();
    }
}

std::size_t FileSlot::ReadSome(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd_, bytes.data() + done, bytes.size() - done);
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

void FileSlot::ReadExactly(std::span<std::uint8_t> bytes) {
    const std::size_t got = ReadSome(bytes);
    // ReadSome comes back short only where the input ends; a read that failed has thrown there.
    if (got != bytes.size()) {
        ThrowEndedEarly(path_, got, bytes.size());
    }
}

void FileSlot::ReadOrZero(std::span<std::uint8_t> bytes) {
    const std::size_t got = ReadSome(bytes);
    // With 100 bytes left and 512 asked for, bytes 100 to 511 become zero.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), std::uint8_t{0});
}

void FileSlot::WriteAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd_, bytes.data() + done, bytes.size() - done);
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

void FileSlot::WriteAll(std::string_view bytes) {
    WriteAll(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void FileSlot::CopyFrom(FileSlot& source, std::span<std::uint8_t> buffer) {
    // Only a chunk that the source holds in full goes through the kernel: a source that ends early
    // then leaves nothing of the chunk written, as on the buffered path, which reads first.
    const std::size_t moved = CurrentSize() >= 0 && source.Holds(buffer.size())
                                  ? SpliceBetween(source.fd_, fd_, buffer.size(), source.path_)
                                  : 0;
    const std::span rest = buffer.subspan(moved);
    const std::size_t got = source.ReadSome(rest);
    if (got != rest.size()) {
        ThrowEndedEarly(source.path_, moved + got, buffer.size());
    }
    WriteAll(rest);
}

bool FileSlot::Holds(std::size_t count) const {
    const off_t position = ::lseek(fd_, 0, SEEK_CUR);
    return position >= 0 && CurrentSize() - position >= static_cast<std::int64_t>(count);
}

bool FileSlot::IsSameFileAs(const FileSlot& other) const {
    struct stat mine {};
    struct stat theirs {};
    if (!IsOpen() || !other.IsOpen() || ::fstat(fd_, &mine) != 0 ||
        ::fstat(other.fd_, &theirs) != 0) {
        return false;
    }
    return mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

std::int64_t FileSlot::CurrentSize() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return info.st_size;
}

} // namespace kuzo
