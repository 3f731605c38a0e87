// What kuzo.exe shows without a window (its help, its version, a usage error), as kuzo-cli prints
// it, or in a box: kuzo.exe is a program of the Windows subsystem, which has no console of its own
// and is given none by the console that starts it.
#pragma once

#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

// Writes the text to the standard handle (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) where the starter
// redirected it (a file, a pipe, NUL), else to the console of the program that started it (Command
// Prompt, PowerShell, Windows Terminal), which it attaches to for this, as UTF-16, whatever the
// console's code page. Started without either, as from Explorer, it shows inABox in a box titled
// with the program's name; a usage error (on STD_ERROR_HANDLE) with the warning icon.
void PrintOutsideTheWindow(const std::string& text, const std::string& inABox,
                           DWORD standardHandle);

} // namespace kuzo::ui::win32
