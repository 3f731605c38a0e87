// What kuzo.exe prints without a window (its help, its version, a usage error), as kuzo-cli prints
// it: kuzo.exe is a program of the Windows subsystem, which has no console of its own.
#pragma once

#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

// Writes the text to the standard handle (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) that the starter
// gave the program (a redirection, a pipe), else to the console of the program that started it;
// a console gets it as UTF-16, whatever its code page. When there is neither, a box shows it.
void PrintOutsideTheWindow(const std::string& text, DWORD standardHandle);

} // namespace kuzo::ui::win32
