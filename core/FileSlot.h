// One of the two open files of a running conversion: closed, or open on one file through a POSIX
// descriptor. Every read and write moves exactly the bytes asked for or throws a Failure that names
// the path and the system's reason; nothing is padded or dropped silently.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kuzo {

class FileSlot {
public:
    FileSlot() = default;
    FileSlot(const FileSlot&) = delete;
    FileSlot& operator=(const FileSlot&) = delete;
    ~FileSlot() { Close(); }

    // Each Open closes whatever the slot held before.
    void OpenForReading(const std::string& path);
    // Opens for reading and writing, creating a missing file; an existing file keeps its bytes
    // until Truncate, so that the caller can check what it opened before anything is lost.
    void OpenForWriting(const std::string& path);
    // Empties a regular file; devices such as /dev/null have no length to cut.
    void Truncate();
    // Closing a closed slot does nothing.
    void Close() noexcept;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    void ReadExactly(std::span<std::uint8_t> bytes);
    // Reads what the file still holds and fills the rest with zero bytes: the obb header reader
    // lets its own checks stop a file that ends inside the header.
    void ReadOrZero(std::span<std::uint8_t> bytes);
    void WriteAll(std::span<const std::uint8_t> bytes);
    void WriteAll(std::string_view bytes);
    // Moves buffer.size() bytes from the source's position to this slot's. Between two regular
    // files the kernel moves them without copying them out to the process; the rest, as for a
    // device, passes through the buffer. It fails as ReadExactly and WriteAll do.
    void CopyFrom(FileSlot& source, std::span<std::uint8_t> buffer);

    // Whether both slots are open on the same file (same device and inode), whatever the paths.
    bool IsSameFileAs(const FileSlot& other) const;
    // The file's length now, or -1 when it is not a regular file.
    std::int64_t CurrentSize() const;

private:
    std::size_t ReadSome(std::span<std::uint8_t> bytes);
    // Whether the slot is on a regular file that holds count more bytes after its position.
    bool Holds(std::size_t count) const;

    int fd_ = -1;
    std::string path_;
};

} // namespace kuzo
