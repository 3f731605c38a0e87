/*
 * Gets a text to the user of a program without a console. OutputHandle picks the given standard
 * handle or else the parent's console, and Write sends the text in the form that the handle takes.
 * A failure in either ends in ShowInABox with the whole text.
 */
#include "ui/win32/ProgramOutput.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"

namespace kuzo::ui::win32 {

namespace {

// The handle to write to, or nothing; a handle of the parent's console is opened here and must be
// closed.
HANDLE OutputHandle(DWORD standardHandle, bool& opened) {
    opened = false;
    const HANDLE given = ::GetStdHandle(standardHandle);
    if (given != nullptr && given != INVALID_HANDLE_VALUE) {
        return given;
    }
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) {
        return nullptr;
    }
    // GetConsoleMode in Write needs read access to the handle, hence GENERIC_READ beside
    // GENERIC_WRITE.
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    opened = true;
    return console;
}

bool Write(HANDLE handle, const std::string& text) {
    DWORD mode = 0;
    DWORD written = 0;
    // Succeeds only for a console; a file or a pipe gets the bytes unchanged.
    if (::GetConsoleMode(handle, &mode)) {
        const std::wstring wide = BytesToWide(text);
        return ::WriteConsoleW(handle, wide.c_str(), static_cast<DWORD>(wide.size()), &written,
                               nullptr) != FALSE;
    }
    // A short write counts as a failure too, so that the box then shows the text.
    return ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
               FALSE &&
           written == text.size();
}

} // namespace

void PrintOutsideTheWindow(const std::string& text, DWORD standardHandle) {
    bool opened = false;
    const HANDLE handle = OutputHandle(standardHandle, opened);
    const bool printed = handle != nullptr && Write(handle, text);
    // A handle that the starter gave stays open, as opened is false for it.
    if (opened) {
        ::CloseHandle(handle);
    }
    if (!printed) {
        ShowInABox(text, standardHandle == STD_ERROR_HANDLE);
    }
}

void ShowInABox(const std::string& text, bool warning) {
    const std::wstring wide = BytesToWide(text);
    const std::wstring title = BytesToWide(settings::AppTitle);
    ::MessageBoxW(nullptr, wide.c_str(), title.c_str(), MB_OK | (warning ? MB_ICONWARNING : 0));
}

} // namespace kuzo::ui::win32
