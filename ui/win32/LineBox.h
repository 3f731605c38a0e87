// The box that shows one log line whole on Windows, however long it is: a read-only edit control
// wraps the line between words where it can and at any character where it must, so that the box
// is never wider than the monitor that it opens on, and its text can be selected and copied. A
// message box wraps only between words, and a name or a path has none to wrap at.
#pragma once

#include "core/Host.h"

#include <windows.h>

namespace kuzo::ui::win32 {

// The id of the box's text: the one that a message box gives its text, so that what reads message
// boxes reads this one alike.
inline constexpr int LineBoxTextId = 0xFFFF;

// Shows the message's title (the program's when it has none) and text with an OK button over the
// owner, modal, in the message font of the dpi, until OK, Enter, Esc or its close button closes it.
void ShowLineBox(HWND owner, const Message& message, UINT dpi);

} // namespace kuzo::ui::win32
