#include "core/Failure.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "core/StagedOutput.h"
#include "core/WideNames.h"
#include "core/Win32Failure.h"

#include <cstdio>
#include <optional>
#include <random>
#include <windows.h>

namespace kuzo {

namespace {

// ".kuzo-1f2e3d4c.part": short whatever the output's name, so that a name of 255 bytes still
// leaves room, and hidden from the usual listings by its attribute.
std::string HiddenName(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".kuzo-%08x.part", static_cast<unsigned>(random()));
    return folder + name;
}

[[noreturn]] void ThrowCannotOpen(unsigned long error, const std::string& target) {
    ThrowWin32Failure(error, "cannot open '" + target + "' for writing");
}

void CheckFreeSpace(const std::string& folder, std::uint64_t bytes) {
    std::wstring where = Win32Path(folder.empty() ? "." : folder);
    if (!where.ends_with(L'\\')) {
        where += L'\\';
    }
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(where.c_str(), &available, nullptr, nullptr)) {
        return; // a file system that cannot tell its free space is not refused for it
    }
    if (available.QuadPart < bytes) {
        throw Failure(ERROR_DISK_FULL, "not enough space in '" + (folder.empty() ? ".\\" : folder) +
                                           "': " + std::to_string(bytes) + " bytes needed, " +
                                           std::to_string(available.QuadPart) + " free");
    }
}

// The attributes that a user sets on a file and that pass to the file that replaces it.
constexpr DWORD KeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                 FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                 FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The attributes of the regular file at the path, nothing for a folder, a link or a missing name.
std::optional<DWORD> RegularFileAttributes(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return std::nullopt;
    }
    return attributes;
}

void SetAttributes(const std::wstring& path, DWORD attributes) {
    ::SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes);
}

// A new file is marked for the next backup, as Windows marks every file that it writes.
constexpr DWORD NewFileAttributes = FILE_ATTRIBUTE_ARCHIVE;

} // namespace

void StagedOutput::Begin(const std::string& target, std::uint64_t bytes) {
    Discard();
    target_ = target;
    if (IsFolder(target)) {
        // What CreateFileW answers for a folder opened for writing.
        ThrowCannotOpen(ERROR_ACCESS_DENIED, target);
    }
    const std::string folder = FolderOf(target);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        hidden_ = HiddenName(folder);
        file = ::CreateFileW(Win32Path(hidden_).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                hidden_.clear();
                ThrowCannotOpen(error, target);
            }
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        hidden_.clear();
        ThrowCannotOpen(ERROR_FILE_EXISTS, target);
    }
    file_.Adopt(reinterpret_cast<NativeFile>(file), target);
    begun_ = true;
    try {
        CheckFreeSpace(folder, bytes);
    } catch (...) {
        Discard();
        throw;
    }
}

bool StagedOutput::Commit(bool replace) {
    file_.CloseChecked();
    const std::wstring from = Win32Path(hidden_);
    const std::wstring to = Win32Path(target_);
    if (replace) {
        // The replaced file's attributes pass to the new one; a read-only file is replaced too,
        // since the user agreed, and keeps its attribute.
        const std::optional<DWORD> old = RegularFileAttributes(to);
        SetAttributes(from, (old ? *old & KeptAttributes : 0) | NewFileAttributes);
        if (old && (*old & FILE_ATTRIBUTE_READONLY) != 0) {
            SetAttributes(to, *old & ~DWORD{FILE_ATTRIBUTE_READONLY});
        }
        if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            const DWORD error = ::GetLastError();
            if (old) {
                SetAttributes(to, *old);
            }
            ThrowWin32Failure(error, "cannot write '" + target_ + "'");
        }
    } else {
        SetAttributes(from, NewFileAttributes);
        if (!::MoveFileExW(from.c_str(), to.c_str(), 0)) {
            const DWORD error = ::GetLastError();
            SetAttributes(from, FILE_ATTRIBUTE_HIDDEN);
            if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
                return false;
            }
            ThrowWin32Failure(error, "cannot write '" + target_ + "'");
        }
    }
    hidden_.clear();
    begun_ = false;
    return true;
}

void StagedOutput::Discard() noexcept {
    file_.Close();
    if (!hidden_.empty()) {
        const std::wstring path = Win32Path(hidden_);
        SetAttributes(path, 0); // a read-only file cannot be removed
        ::DeleteFileW(path.c_str());
        hidden_.clear();
    }
    unnamed_ = false;
    begun_ = false;
}

} // namespace kuzo
