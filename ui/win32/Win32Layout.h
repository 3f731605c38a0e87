// Where the window's controls stand: the first version's pixel places at 96 dpi, scaled to the
// window's dpi, with the buttons widened to their captions (and the window with them, keeping the
// margins) when the font needs more room than they had, as a larger text size in the system's
// settings does.
#pragma once

#include <array>
#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

struct WindowLayout {
    std::array<RECT, 3> buttons; // obb->WAD, WAD->obb, About, in the client area
    RECT log;
    SIZE client;
};

// The captions with their "&" access key marks, in the font that the buttons show them in.
WindowLayout LayOutWindow(const std::array<std::wstring, 3>& captions, HFONT font, UINT dpi);

} // namespace kuzo::ui::win32
