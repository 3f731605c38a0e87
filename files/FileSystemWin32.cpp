#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "files/FileInfoWin32.h"
#include "files/FileSystem.h"
#include "files/Win32Path.h"

#include <optional>
#include <windows.h>

namespace kuzo {

namespace {

// "\\?\C:\x" as "C:\x" and "\\?\UNC\server\share" as "\\server\share", as a user spells them.
std::wstring WithoutPrefix(std::wstring path) {
    if (path.starts_with(LR"(\\?\UNC\)")) {
        return LR"(\\)" + path.substr(8);
    }
    if (path.starts_with(LR"(\\?\)")) {
        return path.substr(4);
    }
    return path;
}

} // namespace

FileProbe ProbeFile(const std::string& path) {
    if (path.empty()) {
        return {FileKind::Missing, -1, Win32ErrorText(ERROR_FILE_NOT_FOUND), false,
                ERROR_FILE_NOT_FOUND};
    }
    const DWORD attributes = ::GetFileAttributesW(Win32Path(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // A file that the system holds open is there all the same; it is measured below.
        if (error != ERROR_SHARING_VIOLATION) {
            return {FileKind::Missing, -1, Win32ErrorText(error), false,
                    static_cast<std::int32_t>(error)};
        }
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return {FileKind::Folder, -1, {}};
    }
    const std::optional<Win32FileInfo> info = FileInfoAt(path);
    if (info && info->regular) {
        return {FileKind::Regular, info->size, {}};
    }
    return {FileKind::Device, -1, {}};
}

bool IsNoSuchFile(std::int32_t errorNumber) {
    switch (errorNumber) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY: // a file where the path needs a folder
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return true;
    default:
        return false;
    }
}

std::string CurrentDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            ThrowLastError("cannot read the current directory");
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            break;
        }
        buffer.resize(length);
    }
    std::wstring dir = WithoutPrefix(buffer);
    // A drive's root keeps its separator ("C:\"), as "/" does on POSIX.
    if (dir.size() > 3 && (dir.back() == L'\\' || dir.back() == L'/')) {
        dir.pop_back();
    }
    return WideToBytes(dir);
}

void ReturnToDirectory(const std::string& startDir) noexcept {
    try {
        ::SetCurrentDirectoryW(BytesToWide(startDir).c_str());
    } catch (...) {
        // Only memory for the path can run out; the process stays where it is.
    }
}

} // namespace kuzo
