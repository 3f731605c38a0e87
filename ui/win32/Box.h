// The modal boxes of the Win32 window, made by the window itself instead of MessageBoxW, which
// makes a box as wide as the longest word of its text: a name or a path has no space to wrap at, so
// a long one made the box wider than the monitor, its icon, text and buttons off its edges. Here
// the text wraps between words where it can and at any character where it must, within the
// monitor's work area, and it can be copied (Ctrl+C, or selected in the box of a log line). The box
// keeps the ids that a message box gives its text, icon and buttons, so that what reads message
// boxes (a screen reader, a test) reads it alike.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

namespace kuzo::ui::win32 {

// The ids of a message box's text and icon.
inline constexpr int BoxTextId = 0xFFFF;
inline constexpr int BoxIconId = 0x0440;

struct BoxButton {
    int id; // IDOK, IDYES, IDNO, IDCANCEL
    std::wstring caption;
};

struct Box {
    std::wstring title;
    std::wstring text; // lines separated by CR LF
    std::vector<BoxButton> buttons;
    int defaultButton = IDOK;
    // A system icon (IDI_ERROR, IDI_QUESTION, IDI_WARNING) or none.
    LPCWSTR icon = nullptr;
    // The id that Esc and the close button answer with.
    int escapeButton = IDOK;
    // Whether Tab reaches the text, for a box whose text is there to be selected.
    bool textTakesTheFocus = false;
    // How wide the text may be before it wraps, in pixels at 96 dpi; 0 for the work area's width.
    int wrapWidth = 0;
};

// Shows the box over the owner, modal, in the message font of the dpi, with the focus on its
// default button, and returns the id of the button pressed, or the escape button's for a box
// closed otherwise; 0 when it could not be made.
int ShowBox(HWND owner, const Box& box, UINT dpi);

} // namespace kuzo::ui::win32
