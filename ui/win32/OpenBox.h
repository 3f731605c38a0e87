// Finding the modal box or dialog that is open over a window.
#pragma once

#include <windows.h>

namespace kuzo::ui::win32 {

// The visible window that the calling thread shows with this owner (a message box, the open-file
// dialog), or nothing when none is open.
HWND OpenBoxOver(HWND owner);

} // namespace kuzo::ui::win32
