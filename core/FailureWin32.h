// Failures of Win32 calls: numbered by the Win32 error and described in the system's words.
#pragma once

#include <string>

namespace kuzo {

// The system's text for a Win32 error on one line, without the line end that FormatMessageW puts
// after it: "Access is denied."
std::string Win32ErrorText(unsigned long error);

// Throws the Failure "<what>: <the system's text>", numbered by the error.
[[noreturn]] void ThrowWin32Failure(unsigned long error, const std::string& what);

// The same for the error of the call that has just failed (GetLastError).
[[noreturn]] void ThrowLastError(const std::string& what);

} // namespace kuzo
