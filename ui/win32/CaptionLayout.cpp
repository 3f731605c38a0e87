#include "ui/win32/CaptionLayout.h"

#include <algorithm>

namespace kuzo::ui::win32 {

namespace {

// The room around a caption inside a button at 96 dpi: its border, its focus rectangle and a
// little air.
constexpr SIZE CaptionPadding{12, 8};

// The room that the caption takes, its access key mark left out as the button leaves it out.
SIZE CaptionSize(HDC dc, const std::wstring& caption) {
    RECT room{};
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &room,
                DT_CALCRECT | DT_SINGLELINE);
    return {room.right - room.left, room.bottom - room.top};
}

} // namespace

LayoutSize CaptionRoom(std::span<const std::wstring> captions, HFONT font, UINT dpi) {
    const int scale = static_cast<int>(dpi);
    LayoutSize room{};
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    for (const std::wstring& caption : captions) {
        const SIZE text = CaptionSize(dc, caption);
        room.width =
            std::max(room.width, static_cast<int>(text.cx) + Scaled(CaptionPadding.cx, scale));
        room.height =
            std::max(room.height, static_cast<int>(text.cy) + Scaled(CaptionPadding.cy, scale));
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    return room;
}

RECT ToRect(const LayoutRect& place) {
    return {place.left, place.top, place.Right(), place.Bottom()};
}

} // namespace kuzo::ui::win32
