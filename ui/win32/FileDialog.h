// The open-file dialog of a conversion shown as the Windows common dialog (GetOpenFileNameW),
// whose settings OpenFileDialog carries one to one.
#pragma once

#include "ui/SourceDialog.h"

#include <optional>
#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

// The filter as the common dialog takes it: each description and pattern ended by a NUL, and one
// more NUL at the end.
std::wstring CommonDialogFilter(const OpenFileDialog& settings);

// Shows the dialog over the owner and returns the chosen file's full path as the engine's bytes,
// or nothing for a cancel. Any other failure of the dialog is thrown as a Failure.
std::optional<std::string> ShowWin32FileDialog(HWND owner, const OpenFileDialog& settings);

} // namespace kuzo::ui::win32
