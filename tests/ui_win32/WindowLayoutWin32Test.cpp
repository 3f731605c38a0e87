// The room that the captions take in the font that the buttons show them in: at the system's font
// within the first version's buttons, so that the window keeps its pixels, and in a larger one
// the whole caption with the button's border and padding.
#include "ui/win32/CaptionLayout.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace kuzo::ui::win32 {

namespace {

const std::array<std::wstring, 3> Captions{L"&obb->WAD...", L"&WAD->obb...", L"&About"};

// A font of the given pixel height, as a larger text size in the system's settings gives it.
class Font {
public:
    explicit Font(int height)
        : font_(::CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              DEFAULT_PITCH, L"Tahoma")) {}
    ~Font() { ::DeleteObject(font_); }
    HFONT Handle() const { return font_; }

private:
    HFONT font_;
};

SIZE TextSize(HFONT font, const wchar_t* text) {
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text, static_cast<int>(std::wstring_view(text).size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    return size;
}

TEST(GuiWin32CaptionRoom, ASmallFontFitsTheButtonsOfTheFirstVersion) {
    const Font font(11);
    const LayoutSize room = CaptionRoom(Captions, font.Handle(), 96);
    EXPECT_LE(room.width, 89);
    EXPECT_LE(room.height, 25);
}

struct RoomRow {
    const char* name;
    UINT dpi;
    int padding; // the border and padding across, at the dpi
};

class GuiWin32CaptionRoomOfALargeFont : public ::testing::TestWithParam<RoomRow> {};

TEST_P(GuiWin32CaptionRoomOfALargeFont, HoldsTheWidestCaptionWithItsPadding) {
    const Font font(30);
    const LayoutSize room = CaptionRoom(Captions, font.Handle(), GetParam().dpi);
    // The access key's mark takes no room.
    LONG widest = 0;
    LONG highest = 0;
    for (const wchar_t* caption : {L"obb->WAD...", L"WAD->obb...", L"About"}) {
        widest = std::max(widest, TextSize(font.Handle(), caption).cx);
        highest = std::max(highest, TextSize(font.Handle(), caption).cy);
    }
    EXPECT_EQ(room.width, widest + GetParam().padding);
    EXPECT_GT(room.height, highest);
}

INSTANTIATE_TEST_SUITE_P(Dpi, GuiWin32CaptionRoomOfALargeFont,
                         ::testing::Values(RoomRow{"At96", 96, 12}, RoomRow{"At144", 144, 18}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace kuzo::ui::win32
