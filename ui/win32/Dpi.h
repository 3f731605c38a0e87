// The window's sizes at the dpi of the monitor it is on. The manifest makes the program aware of
// each monitor's dpi; the calls for that came with Windows 10 and are looked up at run time, so
// that older Windows take the system's dpi instead.
#pragma once

#include <windows.h>

namespace kuzo::ui::win32 {

UINT WindowDpi(HWND window);

// The font of dialogs and message boxes (the system's message font) at the dpi; the caller
// deletes it.
HFONT MessageFont(UINT dpi);

// The height of the font's em in pixels: its letters' size, without the room above them.
int FontPixels(HFONT font);

} // namespace kuzo::ui::win32
