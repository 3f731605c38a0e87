// The window's sizes at the dpi of the monitor it is on. The manifest makes the program aware of
// each monitor's dpi; the calls for that came with Windows 10 and are looked up at run time, so
// that older Windows take the system's dpi instead.
#pragma once

#include <windows.h>

namespace kuzo::ui::win32 {

// The scale of every size in the layout: 96 at 100 %.
constexpr UINT BaseDpi = 96;

UINT WindowDpi(HWND window);

// A length in pixels at BaseDpi, at the given dpi.
inline int Scaled(int pixels, UINT dpi) {
    return ::MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(BaseDpi));
}

// The font of dialogs and message boxes (the system's message font) at the dpi; the caller
// deletes it.
HFONT MessageFont(UINT dpi);

} // namespace kuzo::ui::win32
