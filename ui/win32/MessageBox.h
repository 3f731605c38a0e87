// The engine's modal questions and notices as Windows message boxes (MessageBoxW).
#pragma once

#include "core/Host.h"

#include <windows.h>

namespace kuzo::ui::win32 {

// The MessageBoxW style of the message: its buttons, icon and default button, modal to the owner.
UINT MessageBoxStyle(const Message& message);

// Shows the message over the owner, which takes no input while it is open, and returns the button
// pressed. Closed otherwise, a box answers as EscapeAnswer says.
Answer ShowMessageBox(HWND owner, const Message& message);

// The id of the box's button that gives the answer: IDYES, IDNO, IDOK or IDCANCEL.
int ButtonIdOf(Answer answer);

} // namespace kuzo::ui::win32
