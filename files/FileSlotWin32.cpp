#include "core/Failure.h"
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "files/FileInfoWin32.h"
#include "files/FileSlot.h"
#include "files/Win32Path.h"

#include <algorithm>
#include <cerrno>
#include <windows.h>

namespace kuzo {

namespace {

HANDLE HandleOf(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

// A reader and a writer of one file coexist as on POSIX, and the file may be renamed or removed
// while it is open.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ReadFile and WriteFile move at most a DWORD of bytes per call; a chunk is far smaller anyway.
constexpr std::size_t LargestStep = 1u << 30;

HANDLE Open(const std::string& path, DWORD access, DWORD disposition) {
    return ::CreateFileW(Win32Path(path).c_str(), access, ShareAll, nullptr, disposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

void FileSlot::OpenForReading(const std::string& path) {
    Close();
    const HANDLE file = Open(path, GENERIC_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowLastError("cannot open '" + path + "' for reading");
    }
    Adopt(reinterpret_cast<NativeFile>(file), path);
}

void FileSlot::OpenForWriting(const std::string& path) {
    Close();
    const HANDLE file = Open(path, GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowLastError("cannot open '" + path + "' for writing");
    }
    Adopt(reinterpret_cast<NativeFile>(file), path);
}

void FileSlot::Close() noexcept {
    if (IsOpen()) {
        ::CloseHandle(HandleOf(file_));
        file_ = NoNativeFile;
        path_.clear();
    }
}

void FileSlot::CloseChecked() {
    if (!IsOpen()) {
        return;
    }
    const std::string path = path_;
    const HANDLE file = HandleOf(file_);
    file_ = NoNativeFile;
    path_.clear();
    if (!::CloseHandle(file)) {
        ThrowLastError("cannot write '" + path + "'");
    }
}

std::size_t FileSlot::ReadSome(std::span<std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto step = static_cast<DWORD>(std::min(bytes.size() - done, LargestStep));
        DWORD got = 0;
        if (!::ReadFile(HandleOf(file_), bytes.data() + done, step, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            // The end of a pipe whose writer has gone, as read(2) returns 0 there.
            if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
                break;
            }
            ThrowWin32Failure(error, "cannot read '" + path_ + "'");
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

void FileSlot::WriteAll(std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto step = static_cast<DWORD>(std::min(bytes.size() - done, LargestStep));
        DWORD put = 0;
        if (!::WriteFile(HandleOf(file_), bytes.data() + done, step, &put, nullptr)) {
            ThrowLastError("cannot write '" + path_ + "'");
        }
        if (put == 0) {
            ThrowWin32Failure(ERROR_DISK_FULL, "cannot write '" + path_ + "'");
        }
        done += put;
    }
}

std::size_t FileSlot::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) {
    // A read at an offset moves the position of a synchronous handle; it is put back after.
    LARGE_INTEGER position{};
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(HandleOf(file_), LARGE_INTEGER{}, &position, FILE_CURRENT) ||
        !::SetFilePointerEx(HandleOf(file_), at, nullptr, FILE_BEGIN)) {
        ThrowLastError("cannot read '" + path_ + "'");
    }
    const std::size_t got = ReadSome(bytes);
    if (!::SetFilePointerEx(HandleOf(file_), position, nullptr, FILE_BEGIN)) {
        ThrowLastError("cannot read '" + path_ + "'");
    }
    return got;
}

// Windows has no move between two files inside the kernel that a chunked copy could use, so every
// chunk passes through the buffer: read whole first, as on Linux, so that a source that ends early
// leaves nothing of the chunk written.
void FileSlot::CopyFrom(FileSlot& source, std::span<std::uint8_t> buffer) {
    const std::size_t got = source.ReadSome(buffer);
    if (got != buffer.size()) {
        ThrowEndedEarly(source.path_, got, buffer.size());
    }
    WriteAll(buffer);
    if (writeOut_) {
        WriteOutCopied();
    }
}

// Windows writes a file out in its own time; only the flush before the output takes its name waits
// for the disk.
void FileSlot::WriteOutCopied() {}

void FileSlot::SyncData() {
    if (!::FlushFileBuffers(HandleOf(file_))) {
        ThrowLastError("cannot write '" + path_ + "'");
    }
}

// FlushFileBuffers writes what the system keeps about the file too.
void FileSlot::Sync() {
    SyncData();
}

std::optional<FileIdentity> FileSlot::Identity() const {
    const std::optional<Win32FileInfo> info = IsOpen() ? FileInfoOf(file_) : std::nullopt;
    if (!info) {
        return std::nullopt;
    }
    return FileIdentity{info->volume, info->index};
}

// A file's rights on Windows are its access list, which an output takes from its folder.
std::optional<std::uint32_t> FileSlot::PermissionBits() const {
    return std::nullopt;
}

std::int64_t FileSlot::CurrentSize() const {
    const std::optional<Win32FileInfo> info = IsOpen() ? FileInfoOf(file_) : std::nullopt;
    return info && info->regular ? info->size : -1;
}

} // namespace kuzo
