#include "ui/win32/Win32Layout.h"

#include "ui/win32/Win32Dpi.h"

#include <algorithm>

namespace kuzo::ui::win32 {

namespace {

// Sizes in pixels at 96 dpi: the first version's twips divided by 15.
constexpr SIZE ButtonSize{89, 25};
constexpr int Margin = 16;   // at the top and the left
constexpr int ButtonGap = 7; // between the buttons
constexpr int LogGap = 15;   // between the buttons and the log
constexpr SIZE LogSize{321, 275};
// 14 pixels right of the log, 21 below it.
constexpr SIZE ClientSize{455, 312};
// The room around a caption inside a button: its border, its focus rectangle and a little air.
constexpr SIZE CaptionPadding{12, 8};

// The room that the caption takes, its access key mark left out as the button leaves it out.
SIZE CaptionSize(HDC dc, const std::wstring& caption) {
    RECT room{};
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &room,
                DT_CALCRECT | DT_SINGLELINE);
    return {room.right - room.left, room.bottom - room.top};
}

} // namespace

WindowLayout LayOutWindow(const std::array<std::wstring, 3>& captions, HFONT font, UINT dpi) {
    // Each place is the first version's, scaled as a whole, so that rounding adds up nowhere;
    // what the captions need beyond the buttons' size is added to the places after them.
    const SIZE button{Scaled(ButtonSize.cx, dpi), Scaled(ButtonSize.cy, dpi)};
    SIZE extra{0, 0};
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    for (const std::wstring& caption : captions) {
        const SIZE text = CaptionSize(dc, caption);
        extra.cx = std::max(extra.cx, text.cx + Scaled(CaptionPadding.cx, dpi) - button.cx);
        extra.cy = std::max(extra.cy, text.cy + Scaled(CaptionPadding.cy, dpi) - button.cy);
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);

    WindowLayout layout{};
    const int margin = Scaled(Margin, dpi);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const int row = static_cast<int>(i);
        const int top = Scaled(Margin + row * (ButtonSize.cy + ButtonGap), dpi) + row * extra.cy;
        layout.buttons[i] = {margin, top, margin + button.cx + extra.cx,
                             top + button.cy + extra.cy};
    }
    const int logLeft = Scaled(Margin + ButtonSize.cx + LogGap, dpi) + extra.cx;
    const int logHeight =
        std::max(Scaled(LogSize.cy, dpi), static_cast<int>(layout.buttons.back().bottom - margin));
    layout.log = {logLeft, margin, logLeft + Scaled(LogSize.cx, dpi), margin + logHeight};
    layout.client = {Scaled(ClientSize.cx, dpi) + extra.cx,
                     Scaled(ClientSize.cy, dpi) + logHeight - Scaled(LogSize.cy, dpi)};
    return layout;
}

} // namespace kuzo::ui::win32
