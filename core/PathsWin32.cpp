#include "core/Paths.h"
#include "core/WideNames.h"

#include <initializer_list>
#include <windows.h>

namespace kuzo {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "C:", with which a path names a drive.
bool StartsWithDrive(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

bool EqualsIgnoringAsciiCase(std::wstring_view text, std::wstring_view upper) {
    if (text.size() != upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i] >= L'a' && text[i] <= L'z' ? text[i] - L'a' + L'A' : text[i];
        if (c != upper[i]) {
            return false;
        }
    }
    return true;
}

// The digits after COM and LPT: 1 to 9, the superscripts 1, 2 and 3, which Windows takes as digits
// there too, and 0, which some versions of Windows reserve.
bool IsPortDigit(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'\u00B9' || c == L'\u00B2' || c == L'\u00B3';
}

} // namespace

const char PathSeparator = '\\';

std::size_t FileNameStart(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    if (separator != std::string_view::npos) {
        return separator + 1;
    }
    // "C:name" names a file in the current directory of drive C.
    return StartsWithDrive(path) ? 2 : 0;
}

// "C:\x" and "\\server\share\x" (and "\\?\C:\x") are absolute; "C:x" and "\x" still depend on
// the current directory of a drive or on the current drive.
bool IsAbsolutePath(std::string_view path) {
    if (StartsWithDrive(path)) {
        return path.size() >= 3 && IsSeparator(path[2]);
    }
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

namespace {

// "C:" of "C:\x", "\\server\share" of "\\server\share\x": what a path that begins with one
// separator is taken on.
std::string_view RootOf(std::string_view dir) {
    if (StartsWithDrive(dir)) {
        return dir.substr(0, 2);
    }
    std::size_t end = dir.find_first_of("\\/", 2);
    end = end == std::string_view::npos ? dir.size() : dir.find_first_of("\\/", end + 1);
    return dir.substr(0, end);
}

bool SameDrive(std::string_view path, std::string_view dir) {
    return StartsWithDrive(dir) && (path[0] | 0x20) == (dir[0] | 0x20);
}

// What Windows makes of "D:x" from the current folder that it keeps for drive D; only Windows knows
// that folder, and it resolves "." and ".." on the way.
std::string DriveCurrentPath(const std::string& path) {
    const std::wstring wide = BytesToWide(path);
    std::wstring full(MAX_PATH, L'\0');
    DWORD length;
    while ((length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(),
                                        nullptr)) > full.size()) {
        full.resize(length);
    }
    if (length == 0) {
        return path; // the call that opens it reports what is wrong with it
    }
    full.resize(length);
    return WideToBytes(full);
}

std::string Joined(const std::string& dir, std::string_view name) {
    const bool separated = !dir.empty() && IsSeparator(dir.back());
    return dir + (separated ? "" : "\\") + std::string(name);
}

} // namespace

// "\x" stays on the drive or share of the current folder; "D:x" is taken in the current folder of
// drive D, which the current folder is when it lies on D, and otherwise the one that Windows keeps
// for that drive.
std::string AbsolutePath(const std::string& path, const std::string& currentDir) {
    if (IsAbsolutePath(path)) {
        return path;
    }
    if (!path.empty() && IsSeparator(path[0])) {
        return std::string(RootOf(currentDir)) + path;
    }
    if (StartsWithDrive(path)) {
        if (SameDrive(path, currentDir)) {
            return Joined(currentDir, std::string_view(path).substr(2));
        }
        return DriveCurrentPath(path);
    }
    return Joined(currentDir, path);
}

// Windows reads the name as the device when what stands before its first dot, with trailing spaces
// left off, is a device's name; the name is compared as Windows sees it, in UTF-16.
bool IsReservedDeviceName(std::string_view name) {
    const std::wstring wide = BytesToWide(name);
    std::wstring_view base(wide);
    base = base.substr(0, base.find(L'.'));
    while (!base.empty() && base.back() == L' ') {
        base.remove_suffix(1);
    }
    for (const std::wstring_view device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"}) {
        if (EqualsIgnoringAsciiCase(base, device)) {
            return true;
        }
    }
    return base.size() == 4 && IsPortDigit(base[3]) &&
           (EqualsIgnoringAsciiCase(base.substr(0, 3), L"COM") ||
            EqualsIgnoringAsciiCase(base.substr(0, 3), L"LPT"));
}

} // namespace kuzo
