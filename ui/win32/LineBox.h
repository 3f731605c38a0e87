// The box that shows one log line whole on Windows, however long it is: a box of the window's own
// (Box) whose text wraps within the monitor's work area and can be selected and copied.
#pragma once

#include "core/Host.h"

#include <windows.h>

namespace kuzo::ui::win32 {

// Shows the message's title (the program's when it has none) and text with an OK button over the
// owner, modal, in the message font of the dpi, until OK, Enter, Esc or its close button closes it.
void ShowLineBox(HWND owner, const Message& message, UINT dpi);

} // namespace kuzo::ui::win32
