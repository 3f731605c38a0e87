#include "core/Failure.h"
#include "files/FileSlot.h"
#include "files/KernelCopy.h"
#include "files/OpenAtLinux.h"
#include "files/PathAtLinux.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {

namespace {

int OpenRetrying(const std::string& path, int flags) {
    const PathAt at(path);
    if (at.Error() != 0) {
        errno = at.Error();
        return -1;
    }
    return OpenAtRetrying(at.Folder(), at.Rest(), flags, 0666);
}

// Whether the descriptor is on a regular file that holds count more bytes after its position.
bool Holds(int fd, std::size_t count) {
    struct stat info {};
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    return position >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size - position >= static_cast<off_t>(count);
}

bool IsRegular(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// The errors with which a file or its file system says that it has no such request.
bool IsUnsupportedRequest(int error) {
    return error == EINVAL || error == ESPIPE || error == ENOSYS || error == EOPNOTSUPP;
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

namespace {

// Reads until the bytes are full or the file ends, retrying what a signal interrupted; read(done)
// reads into the bytes from `done` on, as read(2) or pread(2).
template <typename ReadCall>
std::size_t ReadUntilFull(std::span<std::uint8_t> bytes, const std::string& path, ReadCall read) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = read(done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ThrowSystemFailure(error, "cannot read '" + path + "'");
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace

std::size_t FileSlot::ReadSome(std::span<std::uint8_t> bytes) {
    const int fd = static_cast<int>(file_);
    return ReadUntilFull(bytes, path_, [&](std::size_t done) {
        return ::read(fd, bytes.data() + done, bytes.size() - done);
    });
}

std::size_t FileSlot::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    const int fd = static_cast<int>(file_);
    return ReadUntilFull(bytes, path_, [&](std::size_t done) {
        return ::pread(fd, bytes.data() + done, bytes.size() - done,
                       static_cast<off_t>(offset + done));
    });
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
    if (writeOut_) {
        WriteOutCopied();
    }
}

// Only whole 2 MiB stretches are sent. The page cache keeps a file in pieces of up to 2 MiB, each
// aligned to its size; a piece that the next chunk fills further, sent now, would be written twice
// and could stay dirty after the file's last sync.
void FileSlot::WriteOutCopied() {
    constexpr std::int64_t Stretch = 2 << 20;
    const int fd = static_cast<int>(file_);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    const std::int64_t upTo = end / Stretch * Stretch;
    if (end < 0 || upTo <= sentTo_) {
        return;
    }
    const auto request = [&](std::int64_t from, std::int64_t to, unsigned flags) {
        if (::sync_file_range(fd, from, to - from, flags) == 0) {
            return true;
        }
        if (IsUnsupportedRequest(errno)) {
            writeOut_ = false;
            return false;
        }
        const int error = errno;
        ThrowSystemFailure(error, "cannot write '" + path_ + "'");
    };
    if (sentTo_ > waitedTo_ && !request(waitedTo_, sentTo_,
                                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                            SYNC_FILE_RANGE_WAIT_AFTER)) {
        return;
    }
    waitedTo_ = sentTo_;
    if (request(sentTo_, upTo, SYNC_FILE_RANGE_WRITE)) {
        sentTo_ = upTo;
    }
}

namespace {

template <typename SyncCall> void SyncRetrying(int fd, const std::string& path, SyncCall sync) {
    int result;
    do {
        result = sync(fd);
    } while (result != 0 && errno == EINTR);
    if (result != 0 && !IsUnsupportedRequest(errno)) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot write '" + path + "'");
    }
}

} // namespace

void FileSlot::SyncData() {
    SyncRetrying(static_cast<int>(file_), path_, ::fdatasync);
}

void FileSlot::Sync() {
    SyncRetrying(static_cast<int>(file_), path_, ::fsync);
}

std::optional<FileIdentity> FileSlot::Identity() const {
    struct stat info {};
    if (!IsOpen() || ::fstat(static_cast<int>(file_), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{info.st_dev, info.st_ino};
}

std::optional<std::uint32_t> FileSlot::PermissionBits() const {
    struct stat info {};
    if (!IsOpen() || ::fstat(static_cast<int>(file_), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(info.st_mode & 0777);
}

std::int64_t FileSlot::CurrentSize() const {
    struct stat info {};
    if (::fstat(static_cast<int>(file_), &info) != 0) {
        const int error = errno;
        ThrowSystemFailure(error, "cannot read the size of '" + path_ + "'");
    }
    return S_ISREG(info.st_mode) ? info.st_size : -1;
}

} // namespace kuzo
