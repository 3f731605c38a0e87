// An open file of a running conversion: closed, or open on one file through the system's own
// handle (a POSIX descriptor or a Win32 handle). Every read and write moves exactly the bytes asked
// for or throws a Failure that names the path and the system's reason; nothing is padded or
// dropped silently.
#pragma once

#include "core/ByteReader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kuzo {

// A descriptor on POSIX, a HANDLE on Windows; -1 is neither.
using NativeFile = std::intptr_t;
inline constexpr NativeFile NoNativeFile = -1;

// A file as the system tells files apart: the same under every name, through links too.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    bool operator==(const FileIdentity&) const = default;
};

class FileSlot : public ByteReader {
public:
    FileSlot() = default;
    FileSlot(const FileSlot&) = delete;
    FileSlot& operator=(const FileSlot&) = delete;
    ~FileSlot() override { Close(); }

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
    void ReadOrZero(std::span<std::uint8_t> bytes) override;
    void WriteAll(std::span<const std::uint8_t> bytes);
    void WriteAll(std::string_view bytes);
    // Reads up to bytes.size() bytes at the offset without moving the position; how many it read.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes);
    // The same for exactly bytes.size() bytes, or a Failure as ReadExactly gives.
    void ReadExactlyAt(std::uint64_t offset, std::span<std::uint8_t> bytes);
    // Moves buffer.size() bytes from the source's position to this slot's. Where the system can,
    // the bytes move inside the kernel without passing through the buffer. It fails as
    // ReadExactly and WriteAll do.
    void CopyFrom(FileSlot& source, std::span<std::uint8_t> buffer);
    // From now until the slot is closed, what CopyFrom moves goes to the disk as the copy goes:
    // after each call the stretch that it completed is sent, and the one sent before is waited
    // for, so that the copy's progress follows the disk and not the cache, and a write that the
    // disk refuses fails the copy where it happens. A system without such requests ignores it.
    void WriteOutWhileCopying() { writeOut_ = true; }
    // Waits until the file's bytes are on the disk; a write that the disk refused fails here.
    void SyncData();
    // The same for the bytes and all that the system keeps about the file besides them: its
    // permission bits, owner, access list and attributes (fsync, where SyncData is fdatasync).
    void Sync();

    // The file that the slot has open; nothing when the system cannot tell.
    std::optional<FileIdentity> Identity() const;
    // The open file's permission bits (0777 at most); nothing where the system keeps none
    // (Windows) or cannot tell.
    std::optional<std::uint32_t> PermissionBits() const;
    // The file's length now, or -1 when it is not a regular file (on Windows also when the system
    // cannot tell); on Linux a look at the file that fails is a Failure with the system's reason.
    std::int64_t CurrentSize() const;

private:
    // Reads until the bytes are full or the file ends; how many it read.
    std::size_t ReadSome(std::span<std::uint8_t> bytes);
    // Sends what the last CopyFrom completed, and waits for what was sent before.
    void WriteOutCopied();
    [[noreturn]] static void ThrowEndedEarly(const std::string& path, std::size_t got,
                                             std::size_t wanted);

    NativeFile file_ = NoNativeFile;
    std::string path_;
    bool writeOut_ = false;
    std::int64_t sentTo_ = 0;   // where the stretches sent to the disk end
    std::int64_t waitedTo_ = 0; // up to where the disk has them
};

} // namespace kuzo
