/*
 * Reads resources and version information out of a Windows program's file without running it. The
 * constructor maps the file as data and the destructor releases it; resource lookups go through
 * that mapping, while each version query reads the file again by its path. Whatever is missing
 * comes back as an empty string, so a caller cannot tell a missing entry from an empty one.
 */
#include "tests/support/ProgramFileWin32.h"

#include <vector>

namespace kuzo::test {

namespace {

// A size of zero and a failed read both give an empty vector, which the callers test before they
// query it.
std::vector<char> VersionInfo(const std::wstring& path) {
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<char> info(size);
    if (size == 0 || !::GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
        info.clear();
    }
    return info;
}

} // namespace

ProgramFile::ProgramFile(const std::wstring& path)
    : path_(path),
      module_(::LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}

ProgramFile::~ProgramFile() {
    if (module_ != nullptr) {
        ::FreeLibrary(module_);
    }
}

std::string ProgramFile::Resource(LPCWSTR name, LPCWSTR type) const {
    const HRSRC found = module_ == nullptr ? nullptr : ::FindResourceW(module_, name, type);
    if (found == nullptr) {
        return {};
    }
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(module_, found)));
    // The length is passed along because resource bytes may hold zeros and need not end in one.
    return std::string(bytes, ::SizeofResource(module_, found));
}

std::string ProgramFile::Manifest() const {
    return Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
}

std::string ProgramFile::FileVersion() const {
    std::vector<char> info = VersionInfo(path_);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (info.empty() ||
        !::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        return {};
    }
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionLS));
}

std::wstring ProgramFile::VersionString(const std::wstring& name) const {
    std::vector<char> info = VersionInfo(path_);
    wchar_t* text = nullptr;
    UINT length = 0;
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + name;
    if (info.empty() ||
        !::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&text), &length)) {
        return {};
    }
    // The pointer leads into info, so the text has to be copied out before info goes away.
    return text;
}

} // namespace kuzo::test
