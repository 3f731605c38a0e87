// The places of the controls in the font that they show: at the system's font the first version's
// pixels, and in a larger one buttons as wide as their captions, the margins kept.
#include "ui/win32/Win32Layout.h"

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

TEST(GuiWin32Layout, ASmallFontKeepsThePixelsOfTheFirstVersion) {
    const Font font(11);
    const WindowLayout layout = LayOutWindow(Captions, font.Handle(), 96);
    EXPECT_EQ(layout.client.cx, 455);
    EXPECT_EQ(layout.client.cy, 312);
    const RECT buttons[] = {{16, 16, 105, 41}, {16, 48, 105, 73}, {16, 80, 105, 105}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(::EqualRect(&layout.buttons[i], &buttons[i])) << "button " << i;
    }
    const RECT log{120, 16, 441, 291};
    EXPECT_TRUE(::EqualRect(&layout.log, &log));
}

TEST(GuiWin32Layout, ALargerFontWidensTheButtonsToTheirCaptionsAndTheWindowWithThem) {
    const Font font(30);
    const WindowLayout layout = LayOutWindow(Captions, font.Handle(), 96);
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font.Handle());
    SIZE caption{};
    ::GetTextExtentPoint32W(dc, L"obb->WAD...", 11, &caption);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);

    const RECT& first = layout.buttons[0];
    EXPECT_GE(first.right - first.left, caption.cx + 12) << "the caption fits";
    EXPECT_GT(first.bottom - first.top, 25);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(layout.buttons[i].left, 16);
        EXPECT_EQ(layout.buttons[i].right - layout.buttons[i].left, first.right - first.left);
        EXPECT_EQ(layout.buttons[i].top, layout.buttons[i - 1].bottom + 7);
    }
    EXPECT_EQ(layout.log.left, first.right + 15);
    EXPECT_EQ(layout.log.right - layout.log.left, 321);
    EXPECT_EQ(layout.client.cx, layout.log.right + 14);
    EXPECT_EQ(layout.client.cy, layout.log.bottom + 21);
    EXPECT_GE(layout.log.bottom, layout.buttons[2].bottom);
}

} // namespace

} // namespace kuzo::ui::win32
