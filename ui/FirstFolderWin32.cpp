#include "core/WideNames.h"
#include "files/Win32Path.h"
#include "ui/FirstFolder.h"

#include <windows.h>
// shlobj.h needs the types of windows.h before it.
#include <shlobj.h>

namespace kuzo::ui {

namespace {

// Whether the folder is the base or lies inside it, compared as Windows compares names.
bool IsInside(std::wstring folder, std::wstring base) {
    if (folder.empty() || base.empty()) {
        return false;
    }
    for (std::wstring* each : {&folder, &base}) {
        if (each->back() != L'\\') {
            *each += L'\\';
        }
    }
    return folder.size() >= base.size() &&
           ::CompareStringOrdinal(folder.data(), static_cast<int>(base.size()), base.data(),
                                  static_cast<int>(base.size()), TRUE) == CSTR_EQUAL;
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        folder = path;
    }
    ::CoTaskMemFree(path);
    return folder;
}

// Windows decides who may write by the folder's access list, which no attribute shows; creating a
// file there is the one sure test. The file has no name anyone could take and goes with its
// handle.
bool MayWriteInto(const std::wstring& folder) {
    std::wstring probe = folder;
    if (probe.empty() || probe.back() != L'\\') {
        probe += L'\\';
    }
    probe += L".kuzo-write-test-" + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
    const HANDLE file = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::CloseHandle(file);
    return true;
}

} // namespace

bool IsSystemFolder(const std::string& folder) {
    const std::wstring wide = BytesToWide(folder);
    for (const KNOWNFOLDERID& id :
         {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows}) {
        if (IsInside(wide, KnownFolder(id))) {
            return true;
        }
    }
    return !MayWriteInto(Win32Path(folder));
}

} // namespace kuzo::ui
