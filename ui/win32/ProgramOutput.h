// What kuzo.exe shows without a window (its help, its version, a usage error), as kuzo-cli prints
// it, or in a box: kuzo.exe is a program of the Windows subsystem, which has no console of its own.
#pragma once

#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

// Writes the text to the standard handle (STD_OUTPUT_HANDLE or STD_ERROR_HANDLE) that the starter
// gave the program (a redirection, a pipe), else to the console of the program that started it;
// a console gets it as UTF-16, whatever its code page. When there is neither, a box shows it.
void PrintOutsideTheWindow(const std::string& text, DWORD standardHandle);

// Shows the text in a box of its own, titled with the program's name, as a window program of
// Windows answers "/?"; a usage error with the warning icon.
void ShowInABox(const std::string& text, bool warning);

} // namespace kuzo::ui::win32
