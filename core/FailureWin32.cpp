/*
 * Turns Win32 error codes into Failures whose text is the system message, flattened to one line
 * and converted from wide characters to bytes.
 */
#include "core/FailureWin32.h"

#include "core/Failure.h"
#include "core/WideNames.h"

#include <windows.h>

namespace kuzo {

std::string Win32ErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // buffer, hence the cast, and LocalFree must release it. Inserts are ignored because no
    // arguments are passed for them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return "Unknown error " + std::to_string(error);
    }
    std::wstring text(buffer, length);
    ::LocalFree(buffer);
    // One line: a line break inside the text becomes a space, the one at its end goes.
    std::wstring line;
    for (const wchar_t c : text) {
        if (c == L'\r' || c == L'\n') {
            // A CR LF pair yields a single space, and a break at the very start yields none.
            if (!line.empty() && line.back() != L' ') {
                line += L' ';
            }
        } else {
            line += c;
        }
    }
    while (!line.empty() && line.back() == L' ') {
        line.pop_back();
    }
    return WideToBytes(line);
}

void ThrowWin32Failure(unsigned long error, const std::string& what) {
    throw Failure::OfSystemCall(static_cast<std::int32_t>(error), what, Win32ErrorText(error));
}

void ThrowLastError(const std::string& what) {
    // Read first, because later calls can overwrite the thread's last error.
    const DWORD error = ::GetLastError();
    ThrowWin32Failure(error, what);
}

} // namespace kuzo
