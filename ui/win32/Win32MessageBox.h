// The engine's modal questions and notices as Windows message boxes (MessageBoxW).
#pragma once

#include "core/Host.h"

#include <windows.h>

namespace kuzo::ui::win32 {

// The MessageBoxW style of the message: its buttons, icon and default button, modal to the owner.
UINT MessageBoxStyle(const Message& message);

// Shows the message over the owner, which takes no input while it is open, and returns the button
// pressed. A box without a Cancel button cannot be closed otherwise, except the lone OK, whose
// Esc and close button answer OK.
Answer ShowMessageBox(HWND owner, const Message& message);

} // namespace kuzo::ui::win32
