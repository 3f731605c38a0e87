#include "core/WideNames.h"
#include "files/Win32Path.h"

#include <windows.h>

namespace kuzo {

namespace {

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::wstring Win32Path(std::string_view path) {
    const std::wstring wide = BytesToWide(path);
    if (wide.empty() || StartsWith(wide, LR"(\\?\)") || StartsWith(wide, LR"(\\.\)")) {
        return wide;
    }
    // GetFullPathNameW does what Windows does to a path without the prefix: both separators, the
    // current directory for a relative path, "." and ".." resolved, a device name recognised.
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            return wide; // the call that takes it reports what is wrong with it
        }
        if (length < full.size()) {
            full.resize(length);
            break;
        }
        full.resize(length);
    }
    if (StartsWith(full, LR"(\\.\)") || StartsWith(full, LR"(\\?\)")) {
        return full;
    }
    if (StartsWith(full, LR"(\\)")) {
        return LR"(\\?\UNC\)" + full.substr(2);
    }
    return LR"(\\?\)" + full;
}

} // namespace kuzo
