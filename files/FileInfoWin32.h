// What Win32 tells of a file: its identity, whether it is a regular file, its size. Shared by the
// file slot and the queries by path, so that both see a file the same way.
#pragma once

#include "files/FileSlot.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo {

struct Win32FileInfo {
    // The volume's serial number and the file index, which a file keeps under every name.
    unsigned long volume = 0;
    std::uint64_t index = 0;
    // A file on a disk, not a folder, a device or a pipe.
    bool regular = false;
    std::int64_t size = 0;
};

// The file that the handle has open.
std::optional<Win32FileInfo> FileInfoOf(NativeFile file);

// The file or folder as the system names the one that the handle has open, in the form of the
// Win32 file calls ("\\?\C:\x\a.WAD"); nothing when it cannot tell.
std::optional<std::wstring> FinalPathOf(NativeFile file);

// The folder as the system names the one that the handle has open, in the form of the Win32 file
// calls and ending with its separator ("\\?\C:\x\"); nothing when it cannot tell.
std::optional<std::wstring> FinalFolderPath(NativeFile folder);

// The file at the path, through links as stat(2) follows them; nothing for a missing one.
std::optional<Win32FileInfo> FileInfoAt(const std::string& path);
// The same for a path in the form that the Win32 file calls take (see Win32Path).
std::optional<Win32FileInfo> FileInfoAtWide(const std::wstring& path);

} // namespace kuzo
