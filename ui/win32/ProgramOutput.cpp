#include "ui/win32/ProgramOutput.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"

namespace kuzo::ui::win32 {

namespace {

bool IsValid(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

bool WriteBytes(HANDLE handle, const std::string& text) {
    DWORD written = 0;
    return ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
               FALSE &&
           written == text.size();
}

bool WriteToConsole(HANDLE console, const std::string& text) {
    const std::wstring wide = BytesToWide(text);
    DWORD written = 0;
    return ::WriteConsoleW(console, wide.c_str(), static_cast<DWORD>(wide.size()), &written,
                           nullptr) != FALSE;
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return IsValid(handle) && ::GetConsoleMode(handle, &mode) != FALSE;
}

// The console of the program that started this one, attached to; a program already attached to
// one (as Wine attaches the programs that a console starts) keeps it.
bool AttachStartersConsole() {
    return ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE ||
           ::GetLastError() == ERROR_ACCESS_DENIED;
}

bool WriteToStartersConsole(const std::string& text) {
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (!IsValid(console)) {
        return false;
    }
    const bool written = WriteToConsole(console, text);
    ::CloseHandle(console);
    return written;
}

bool Print(const std::string& text, DWORD standardHandle) {
    const HANDLE given = ::GetStdHandle(standardHandle);
    const DWORD type = IsValid(given) ? ::GetFileType(given) : FILE_TYPE_UNKNOWN;
    // A redirection to a file or a pipe gets the bytes, as kuzo-cli writes them.
    if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
        return WriteBytes(given, text);
    }
    // Windows hands a window program no console, only at most the handles of its starter's, which
    // it cannot write to until it attaches to that console.
    const bool attached = AttachStartersConsole();
    if (IsConsole(given)) {
        return WriteToConsole(given, text);
    }
    // A device that is no console, such as NUL.
    if (type == FILE_TYPE_CHAR && WriteBytes(given, text)) {
        return true;
    }
    return attached && WriteToStartersConsole(text);
}

} // namespace

void PrintOutsideTheWindow(const std::string& text, const std::string& inABox,
                           DWORD standardHandle) {
    if (Print(text, standardHandle)) {
        return;
    }
    const std::wstring wide = BytesToWide(inABox);
    const std::wstring title = BytesToWide(settings::AppTitle);
    const bool warning = standardHandle == STD_ERROR_HANDLE;
    ::MessageBoxW(nullptr, wide.c_str(), title.c_str(), MB_OK | (warning ? MB_ICONWARNING : 0));
}

} // namespace kuzo::ui::win32
