#include "core/FailureWin32.h"
#include "files/DiskReader.h"
#include "files/FileInfoWin32.h"

#include <algorithm>
#include <optional>
#include <string>
#include <windows.h>

namespace kuzo {

namespace {

HANDLE HandleOf(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

// Windows 8's FileStorageInfo, which the headers for Windows 7 leave out; Windows 7 refuses it.
constexpr auto FileStorageInfoClass = static_cast<FILE_INFO_BY_HANDLE_CLASS>(16);
struct FileStorageInfo {
    ULONG LogicalBytesPerSector;
    ULONG PhysicalBytesPerSectorForAtomicity;
    ULONG PhysicalBytesPerSectorForPerformance;
    ULONG FileSystemEffectivePhysicalBytesPerSectorForAtomicity;
    ULONG Flags;
    ULONG ByteOffsetForSectorAlignment;
    ULONG ByteOffsetForPartitionAlignment;
};

std::string CannotReadBack(const FileSlot& file) {
    return "cannot read '" + file.Path() + "' back from the disk";
}

// The sector of the file's volume, as Windows 7 tells it.
DWORD VolumeSectorBytes(HANDLE file) {
    const std::optional<std::wstring> found = FinalPathOf(reinterpret_cast<NativeFile>(file));
    if (!found) {
        return 0;
    }
    const std::wstring& path = *found;
    std::wstring volume(path.size() + 1, L'\0');
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!::GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size())) ||
        !::GetDiskFreeSpaceW(volume.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters,
                             &clusters)) {
        return 0;
    }
    return bytesPerSector;
}

// The unit of a read without buffering: the disk's sector, as the file's storage tells it, else as
// its volume does, else 4096 bytes, a whole number of every sector that disks have. A read that is
// refused all the same fails with the system's reason.
std::size_t SectorBytes(HANDLE file) {
    FileStorageInfo storage{};
    DWORD sector = 0;
    if (::GetFileInformationByHandleEx(file, FileStorageInfoClass, &storage, sizeof storage)) {
        sector =
            std::max(storage.LogicalBytesPerSector, storage.PhysicalBytesPerSectorForPerformance);
    }
    if (sector == 0) {
        sector = VolumeSectorBytes(file);
    }
    return sector != 0 ? sector : 4096;
}

} // namespace

DiskReader::DiskReader(FileSlot& file, std::size_t most) : file_(file) {
    // Shared as the file itself is, so that its own handle keeps what it may do.
    const HANDLE unbuffered = ::ReOpenFile(HandleOf(file.Native()), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           FILE_FLAG_NO_BUFFERING);
    if (unbuffered == INVALID_HANDLE_VALUE) {
        ThrowLastError(CannotReadBack(file));
    }
    reader_ = reinterpret_cast<NativeFile>(unbuffered);
    const std::size_t sector = SectorBytes(unbuffered);
    most_ = std::max(sector, most / sector * sector);
    buffer_ = AlignedBuffer(most_, sector);
}

DiskReader::~DiskReader() {
    ::CloseHandle(HandleOf(reader_));
}

// Whole sectors from a sector's start, each read where the one before ended. Only the file's end
// ends a read short, inside a sector, and no read follows it: one from there would not start at a
// sector's start, which a handle without buffering refuses.
std::span<const std::uint8_t> DiskReader::Next() {
    if (ended_) {
        return {};
    }
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(position_);
    at.OffsetHigh = static_cast<DWORD>(position_ >> 32);
    DWORD got = 0;
    if (!::ReadFile(HandleOf(reader_), buffer_.get(), static_cast<DWORD>(most_), &got, &at) &&
        ::GetLastError() != ERROR_HANDLE_EOF) {
        ThrowLastError(CannotReadBack(file_));
    }
    position_ += got;
    ended_ = got < most_;
    return {buffer_.get(), got};
}

} // namespace kuzo
