// The window's sizes at the dpi of the monitor it is on. The manifest makes the program aware of
// each monitor's dpi; the calls for that came with Windows 10 and are looked up at run time, so
// that older Windows take the system's dpi instead.
#pragma once

#include "ui/WindowLayout.h"

#include <windows.h>

namespace kuzo::ui::win32 {

UINT WindowDpi(HWND window);

// The font of dialogs and message boxes (the system's message font) at the dpi; the caller
// deletes it.
HFONT MessageFont(UINT dpi);

// The font as the window's layout measures it, at the dpi: the em that it was made for, and the
// width of a line in it and in the same face at the default size.
FontMeasure MeasureFont(HFONT font, UINT dpi);

} // namespace kuzo::ui::win32
