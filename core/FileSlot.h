// An open file of a running conversion: closed, or open on one file through the system's own
// handle (a POSIX descriptor or a Win32 handle). Every read and write moves exactly the bytes asked
// for or throws a Failure that names the path and the system's reason; nothing is padded or
// dropped silently.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kuzo {

// A descriptor on POSIX, a HANDLE on Windows; -1 is neither.
using NativeFile = std::intptr_t;
inline constexpr NativeFile NoNativeFile = -1;

class FileSlot {
public:
    FileSlot() = default;
    FileSlot(const FileSlot&) = delete;
    FileSlot& operator=(const FileSlot&) = delete;
    ~FileSlot() { Close(); }

    // Each Open closes whatever the slot held before.
    void OpenForReading(const std::string& path);
    // Opens an existing file or device for writing, creating a missing file, without emptying it.
    void OpenForWriting(const std::string& path);
    // Takes over a file that the caller opened; the slot closes it.
    void Adopt(NativeFile file, const std::string& path);
    // Closing a closed slot does nothing.
    void Close() noexcept;
    // Closes and reports a failure of the close itself, which can be the first sign that the
    // file's last bytes could not be written.
    void CloseChecked();

    bool IsOpen() const { return file_ != NoNativeFile; }
    const std::string& Path() const { return path_; }
    NativeFile Native() const { return file_; }

    void ReadExactly(std::span<std::uint8_t> bytes);
    // Reads what the file still holds and fills the rest with zero bytes: the obb header reader
    // lets its own checks stop a file that ends inside the header.
    void ReadOrZero(std::span<std::uint8_t> bytes);
    void WriteAll(std::span<const std::uint8_t> bytes);
    void WriteAll(std::string_view bytes);
    // Moves buffer.size() bytes from the source's position to this slot's. Where the system can,
    // the bytes move inside the kernel without passing through the buffer. It fails as
    // ReadExactly and WriteAll do.
    void CopyFrom(FileSlot& source, std::span<std::uint8_t> buffer);
    // Asks the system to start writing what CopyFrom moves to the disk as the copy goes, without
    // waiting for it, until the slot is closed. For an output that replaces a file: file systems
    // that write the new file out before it takes the old one's name (ext4 and btrfs do) then do
    // so while the copy goes on, not all at the end. The bytes and the failures stay the same;
    // a system without such a request ignores it.
    void WriteBehind() { writeBehind_ = true; }

    // Whether the path names the file that this slot has open (same file, through links too).
    bool IsFileAt(const std::string& path) const;
    // The file's length now, or -1 when it is not a regular file.
    std::int64_t CurrentSize() const;

private:
    // Reads until the bytes are full or the file ends; how many it read.
    std::size_t ReadSome(std::span<std::uint8_t> bytes);
    [[noreturn]] static void ThrowEndedEarly(const std::string& path, std::size_t got,
                                             std::size_t wanted);

    NativeFile file_ = NoNativeFile;
    std::string path_;
    bool writeBehind_ = false;
};

} // namespace kuzo
