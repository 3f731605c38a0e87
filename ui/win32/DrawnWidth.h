// How wide a line of text is where it is drawn. A font's metrics say how far each letter advances,
// and on Windows the letters are drawn so; Wine draws some fonts at some sizes from the bitmaps
// that they embed (its own Tahoma at 8 points, its message font), whose letters are narrower than
// the metrics say, by a pixel each: a scroll range taken from the metrics then runs far past the
// line. The width is therefore taken from the ink that the text leaves.
#pragma once

#include <string>
#include <windows.h>

namespace kuzo::ui::win32 {

// The advance of the text in the font, as GetTextExtentPoint32W gives it: never less than the
// drawn width by more than a letter's overhang.
int AdvanceWidth(HFONT font, const std::wstring& text);

// The columns from the text's start to its last column with ink, drawn in the font as a control
// draws it; 0 for a text without ink.
int DrawnWidth(HFONT font, const std::wstring& text);

} // namespace kuzo::ui::win32
