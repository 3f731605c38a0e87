/*
 * Reads a file's identity, kind, size and final name from Win32 through an open handle. The
 * lookups by path open a short-lived handle of their own and pass it to the query by handle; a
 * handle that a caller passes in stays open. A system call that fails gives an empty optional, and
 * the reason is not passed on.
 */
#include "files/FileInfoWin32.h"

#include "core/WideNames.h"
#include "files/Win32Path.h"

#include <windows.h>

namespace kuzo {

std::optional<Win32FileInfo> FileInfoOf(NativeFile file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(file);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        // A device or a pipe has no such information; it is nothing that a conversion measures.
        return std::nullopt;
    }
    Win32FileInfo result;
    result.volume = info.dwVolumeSerialNumber;
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined: high 1 and low 2
    // give 0x100000002.
    result.index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    result.regular = ::GetFileType(handle) == FILE_TYPE_DISK &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    result.size =
        static_cast<std::int64_t>((std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow);
    return result;
}

std::optional<std::wstring> FinalPathOf(NativeFile file) {
    const HANDLE handle = reinterpret_cast<HANDLE>(file);
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0) {
            return std::nullopt;
        }
        // On success the length leaves out the terminator, so it is below the buffer's size; when
        // the buffer is too small, it counts the terminator. For a 300-character path the first
        // call returns 301, the buffer grows to 302, and the second call returns 300.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

std::optional<std::wstring> FinalFolderPath(NativeFile folder) {
    std::optional<std::wstring> path = FinalPathOf(folder);
    // A drive's root already ends with its separator and must not get a second one.
    if (path && !path->ends_with(L'\\')) {
        *path += L'\\';
    }
    return path;
}

std::optional<Win32FileInfo> FileInfoAt(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    return FileInfoAtWide(Win32Path(path));
}

std::optional<Win32FileInfo> FileInfoAtWide(const std::wstring& path) {
    // Opened for its attributes only, which no sharing mode of another opener refuses; folders
    // open only with backup semantics.
    const HANDLE handle = ::CreateFileW(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::optional<Win32FileInfo> info = FileInfoOf(reinterpret_cast<NativeFile>(handle));
    ::CloseHandle(handle);
    return info;
}

} // namespace kuzo
