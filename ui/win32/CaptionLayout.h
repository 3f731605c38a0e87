// What the buttons' captions need in the font that the buttons show them in, for the window's
// layout (WindowLayout), which widens the buttons when a larger text size in the system's settings
// needs more room than they had.
#pragma once

#include "ui/WindowLayout.h"

#include <span>
#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

// The room that the largest caption takes inside a button at the dpi, with the button's border,
// its focus rectangle and a little air. The captions carry their "&" access key marks.
LayoutSize CaptionRoom(std::span<const std::wstring> captions, HFONT font, UINT dpi);

// The place as Win32 gives places: left, top, right, bottom.
RECT ToRect(const LayoutRect& place);

} // namespace kuzo::ui::win32
