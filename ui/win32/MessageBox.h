// The engine's modal questions and notices as boxes of the window's own (Box), with the texts,
// buttons, icons, default buttons and titles of Windows message boxes.
#pragma once

#include "core/Host.h"

#include <windows.h>

namespace kuzo::ui::win32 {

// Shows the message over the owner, which takes no input while it is open, in the message font of
// the dpi, and returns the button pressed. Closed otherwise, a box answers as EscapeAnswer says.
Answer ShowMessageBox(HWND owner, const Message& message, UINT dpi);

// The id of the box's button that gives the answer: IDYES, IDNO, IDOK or IDCANCEL.
int ButtonIdOf(Answer answer);

} // namespace kuzo::ui::win32
