// The window as it opens: its size, its controls at their pixel places with their captions, the
// tab order, the focus and the About text.
#include "ui/WindowLayout.h"

#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"
#include "ui/win32/CaptionLayout.h"
#include "ui/win32/Dpi.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace kuzo::ui::win32::test {

namespace {

// The control's place in the window's client area.
RECT PlaceOf(HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

struct ControlRow {
    const char* name;
    ControlId id;
    const wchar_t* windowClass;
    const wchar_t* caption;
    RECT place; // left, top, right, bottom in pixels at 96 dpi
};

void PrintTo(const ControlRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32Control : public WindowTest, public ::testing::WithParamInterface<ControlRow> {};

TEST_P(GuiWin32Control, StandsAtItsPixelPlaceWithItsCaption) {
    const HWND control = Control(GetParam().id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(::_wcsicmp(ClassOf(control).c_str(), GetParam().windowClass), 0) << ClassOf(control);
    EXPECT_EQ(TextOf(control), GetParam().caption);
    const RECT place = PlaceOf(control);
    EXPECT_EQ(place.left, GetParam().place.left);
    EXPECT_EQ(place.top, GetParam().place.top);
    EXPECT_EQ(place.right, GetParam().place.right);
    EXPECT_EQ(place.bottom, GetParam().place.bottom);
    EXPECT_TRUE(::IsWindowVisible(control));
    EXPECT_TRUE(::IsWindowEnabled(control));
    EXPECT_TRUE(::GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP);
}

// The twips of the first version divided by 15.
INSTANTIATE_TEST_SUITE_P(
    Controls, GuiWin32Control,
    ::testing::Values(
        ControlRow{"ObbToWad", IdObbToWad, L"Button", L"&obb->WAD...", {16, 16, 105, 41}},
        ControlRow{"WadToObb", IdWadToObb, L"Button", L"&WAD->obb...", {16, 48, 105, 73}},
        ControlRow{"About", IdHelp, L"Button", L"&About", {16, 80, 105, 105}},
        // The list's text is not shown; it names the list for screen readers.
        ControlRow{"Log", IdLog, L"ListBox", L"Log", {120, 16, 441, 291}}),
    kuzo::test::RowName());

TEST_F(WindowTest, GuiWin32OpensCentredWithAFixedClientAreaOf455By312) {
    RECT client{};
    ::GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right - client.left, 455);
    EXPECT_EQ(client.bottom - client.top, 312);

    RECT outer{};
    ::GetWindowRect(window.Handle(), &outer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    EXPECT_LE(std::abs((outer.left - area.left) - (area.right - outer.right)), 1);
    EXPECT_LE(std::abs((outer.top - area.top) - (area.bottom - outer.bottom)), 1);

    const LONG style = ::GetWindowLongW(window.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX) << "maximizing is disabled";
    EXPECT_FALSE(style & WS_THICKFRAME) << "the window cannot be resized";
    EXPECT_NE(::SendMessageW(window.Handle(), WM_GETICON, ICON_BIG, 0), 0) << "the program's icon";
}

// Windows tells the window the dpi of the monitor that it moves to; at 150 % every size of the
// layout grows by half, rounded.
TEST_F(WindowTest, GuiWin32ScalesTheLayoutToTheDpiOfItsMonitor) {
    RECT suggested{100, 100, 800, 600};
    ::SendMessageW(window.Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144),
                   reinterpret_cast<LPARAM>(&suggested));
    RECT client{};
    ::GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, 683);
    EXPECT_EQ(client.bottom, 468);
    RECT outer{};
    ::GetWindowRect(window.Handle(), &outer);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 100);
    const RECT button = PlaceOf(Control(IdWadToObb));
    EXPECT_EQ(button.left, 24);
    EXPECT_EQ(button.top, 72);
    EXPECT_EQ(button.right - button.left, 134);
    EXPECT_EQ(button.bottom - button.top, 38);
    const RECT log = PlaceOf(Control(IdLog));
    EXPECT_EQ(log.left, 180);
    EXPECT_EQ(log.right - log.left, 482);
    EXPECT_EQ(log.bottom - log.top, 413);
}

// The share of a long line that the log shows across, in the font that it shows the line in.
double LogShare(HWND log) {
    const std::wstring line(MeasuredLine,
                            MeasuredLine + std::char_traits<char>::length(MeasuredLine));
    const HDC dc = ::GetDC(log);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(log, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    ::SelectObject(dc, previous);
    ::ReleaseDC(log, dc);
    RECT client{};
    ::GetClientRect(log, &client);
    return static_cast<double>(client.right) / extent.cx;
}

struct FontRow {
    const char* name;
    int points;
    const wchar_t* face; // nullptr: Wine's own message font
    int emPixels;        // the points at 96 dpi
};

void PrintTo(const FontRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32MessageFont : public WindowTest, public ::testing::WithParamInterface<FontRow> {};

// A message font larger than the default, 9 points, scales the whole window as a dialog grows with
// its font: at least by its size over the default's, and by as much as its letters widen, whatever
// face the name gives on this machine (Wine takes what fonts it finds for a face it lacks), so
// that the log shows as much of a line as at 9 points in the same face; every caption is whole in
// its button, all three alike. The default size, and the font of before, bring the first
// version's sizes back.
TEST_P(GuiWin32MessageFont, ScalesTheWholeWindow) {
    const FontRow& row = GetParam();
    const double defaultShare = [&] {
        const MessageFontSize font(window.Handle(), 9, row.face);
        return LogShare(Control(IdLog));
    }();
    {
        const MessageFontSize larger(window.Handle(), row.points, row.face);
        RECT client{};
        ::GetClientRect(window.Handle(), &client);
        const int byTheEm = std::max(BaseDpi, row.emPixels * BaseDpi / DefaultFontPixels);
        EXPECT_GE(client.right, Scaled(455, byTheEm));
        EXPECT_GE(client.bottom, Scaled(312, byTheEm));
        const RECT log = PlaceOf(Control(IdLog));
        const RECT button = PlaceOf(Control(IdHelp));
        EXPECT_GT(log.left, button.right);
        EXPECT_LT(log.right, client.right);
        EXPECT_LT(log.bottom, client.bottom);
        for (const ControlId id : {IdObbToWad, IdWadToObb}) {
            const RECT other = PlaceOf(Control(id));
            EXPECT_EQ(other.right - other.left, button.right - button.left) << id;
            EXPECT_EQ(other.bottom - other.top, button.bottom - button.top) << id;
        }
        const std::array<std::wstring, 3> captions{L"&obb->WAD...", L"&WAD->obb...", L"&About"};
        const auto font =
            reinterpret_cast<HFONT>(::SendMessageW(Control(IdHelp), WM_GETFONT, 0, 0));
        const LayoutSize needed = CaptionRoom(captions, font, 96);
        EXPECT_GE(button.right - button.left, needed.width);
        EXPECT_GE(button.bottom - button.top, needed.height);
        EXPECT_GE(LogShare(Control(IdLog)), defaultShare * 0.97);
        if (row.points <= 9 && needed.width <= 89 && needed.height <= 25) {
            EXPECT_EQ(client.right, 455);
            EXPECT_EQ(client.bottom, 312);
        }
    }
    RECT client{};
    ::GetClientRect(window.Handle(), &client);
    EXPECT_EQ(client.right, 455);
    EXPECT_EQ(client.bottom, 312);
}

// Wine's own message font is 8 points, smaller than the default; 16 points are 21 pixels, 18
// points 24. Courier New and Times New Roman stand for faces far wider and narrower than the
// message font, which Wine finds among the fonts that it has, whichever those are.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GuiWin32MessageFont,
    ::testing::Values(FontRow{"EightPoints", 8, nullptr, 11}, FontRow{"Sixteen", 16, nullptr, 21},
                      FontRow{"Eighteen", 18, nullptr, 24},
                      FontRow{"NinePointsInCourierNew", 9, L"Courier New", 12},
                      FontRow{"SixteenInCourierNew", 16, L"Courier New", 21},
                      FontRow{"SixteenInTimesNewRoman", 16, L"Times New Roman", 21}),
    kuzo::test::RowName());

// The window never is larger than the work area of its monitor: on an 800 x 600 screen (as CTest
// runs this once more, on a display of that size, with KUZO_TEST_SCREEN naming it) 18 points
// would make it 910 x 624, so its scale stops where it fits, title bar and all, with every control
// in its client area and every caption whole.
TEST_F(WindowTest, GuiWin32SmallScreenTheWindowFitsTheWorkAreaWhole) {
    const MessageFontSize larger(window.Handle(), 18);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window.Handle(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    if (const char* screen = std::getenv("KUZO_TEST_SCREEN")) {
        const RECT& whole = monitor.rcMonitor;
        ASSERT_EQ(std::to_string(whole.right - whole.left) + "x" +
                      std::to_string(whole.bottom - whole.top),
                  screen);
    }
    const RECT& area = monitor.rcWork;
    RECT outer{};
    ::GetWindowRect(window.Handle(), &outer);
    EXPECT_GE(outer.left, area.left);
    EXPECT_GE(outer.top, area.top);
    EXPECT_LE(outer.right, area.right);
    EXPECT_LE(outer.bottom, area.bottom);
    RECT client{};
    ::GetClientRect(window.Handle(), &client);
    const LONG frame = (outer.right - outer.left) - client.right;
    if (910 + frame > area.right - area.left) {
        EXPECT_GT(outer.right - outer.left, area.right - area.left - 8)
            << "the window takes the room it has";
    }
    const std::array<std::wstring, 3> captions{L"&obb->WAD...", L"&WAD->obb...", L"&About"};
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(Control(IdHelp), WM_GETFONT, 0, 0));
    const LayoutSize needed = CaptionRoom(captions, font, 96);
    for (const ControlId id : {IdObbToWad, IdWadToObb, IdHelp, IdLog}) {
        const RECT place = PlaceOf(Control(id));
        EXPECT_GE(place.left, 8) << id;
        EXPECT_GE(place.top, 8) << id;
        EXPECT_LE(place.right, client.right - 8) << id << ": cut off at the right";
        EXPECT_LE(place.bottom, client.bottom - 8) << id << ": cut off at the bottom";
        if (id != IdLog) {
            EXPECT_GE(place.right - place.left, needed.width) << id;
            EXPECT_GE(place.bottom - place.top, needed.height) << id;
        }
    }
}

TEST_F(WindowTest, GuiWin32ShowsTheCaptionWithTheVersionAndTheAboutText) {
    EXPECT_EQ(Caption(), L"Kuzo v.0.0.2");
    EXPECT_EQ(LogLines(), AboutLog());
}

TEST_F(WindowTest, GuiWin32AboutTwiceStillShowsThirteenLines) {
    Click(IdHelp);
    Click(IdHelp);
    EXPECT_EQ(LogLines(), AboutLog());
}

TEST_F(WindowTest, GuiWin32FocusStartsOnObbToWadAndTabGoesThroughTheControlsInOrder) {
    EXPECT_EQ(::GetFocus(), Control(IdObbToWad));
    const ControlId order[] = {IdWadToObb, IdHelp, IdLog, IdObbToWad};
    for (const ControlId next : order) {
        PressKey(::GetFocus(), WM_KEYDOWN, VK_TAB);
        EXPECT_EQ(::GetFocus(), Control(next)) << "after Tab, control " << next;
    }
}

TEST_F(WindowTest, GuiWin32ListIsUnsortedSingleSelectionAndScrollsOnlyWhereTheLinesDoNotFit) {
    const HWND log = Control(IdLog);
    window.ClearLogLines();
    for (const char* line : {"b", "a", "c"}) {
        window.AddLogLine(line);
    }
    EXPECT_FALSE(::GetWindowLongW(log, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) << "the lines fit";
    for (const char* line : {"b", "a", "c"}) {
        for (int i = 0; i < 10; ++i) {
            window.AddLogLine(line);
        }
    }
    const LONG style = ::GetWindowLongW(log, GWL_STYLE);
    EXPECT_FALSE(style & LBS_SORT);
    EXPECT_EQ(LogLines().at(3), L"b");
    EXPECT_EQ(LogLines().at(13), L"a");
    EXPECT_FALSE(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
    EXPECT_TRUE(style & WS_VSCROLL) << "the lines no longer fit";
    EXPECT_FALSE(style & WS_HSCROLL) << "every line fits across";
    EXPECT_EQ(::SendMessageW(log, LB_GETTOPINDEX, 0, 0), 0) << "adding a line does not scroll";
    // The list keeps its height whatever the height of a line.
    EXPECT_TRUE(style & LBS_NOINTEGRALHEIGHT);
}

// A line wider than the list stays whole, and the list scrolls across to its end; without it the
// scroll bar goes again.
TEST_F(WindowTest, GuiWin32AWideLineBringsAScrollBarAcross) {
    const HWND log = Control(IdLog);
    window.ClearLogLines();
    const std::string wide = "FName: " + std::string(120, 'W') + ".WAD";
    window.AddLogLine("short");
    window.AddLogLine(wide);
    EXPECT_TRUE(::GetWindowLongW(log, GWL_STYLE) & WS_HSCROLL);
    SCROLLINFO across{};
    across.cbSize = sizeof across;
    across.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(::GetScrollInfo(log, SB_HORZ, &across));
    RECT client{};
    ::GetClientRect(log, &client);
    EXPECT_GT(across.nMax - across.nMin + 1, client.right) << "the range reaches past the list";
    EXPECT_EQ(LogLines().at(1).size(), wide.size()) << "the line is whole";

    window.ClearLogLines();
    window.AddLogLine("short");
    EXPECT_FALSE(::GetWindowLongW(log, GWL_STYLE) & WS_HSCROLL);
}

// The last column of the list's client area that shows ink in the row, or -1 for none; the list is
// painted first.
int LastInkColumn(HWND log, int row) {
    ::InvalidateRect(log, nullptr, TRUE);
    ::UpdateWindow(log);
    RECT place{};
    ::SendMessageW(log, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&place));
    RECT client{};
    ::GetClientRect(log, &client);
    const HDC dc = ::GetDC(log);
    const COLORREF background = ::GetPixel(dc, client.right - 1, place.top);
    int last = -1;
    for (int x = 0; x < client.right; ++x) {
        for (int y = place.top; y < place.bottom; ++y) {
            if (::GetPixel(dc, x, y) != background) {
                last = x;
            }
        }
    }
    ::ReleaseDC(log, dc);
    return last;
}

struct ScrollRow {
    const char* name;
    int points; // the desktop's message font; 0 for Wine's own
    std::string line;
};

void PrintTo(const ScrollRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32ScrollAcross : public WindowTest, public ::testing::WithParamInterface<ScrollRow> {};

// Scrolled as far as it goes, the list shows the end of its widest line at its right edge: the
// range ends where the line's last letter is drawn, in whatever font the list has.
TEST_P(GuiWin32ScrollAcross, EndsAtTheEndOfTheWidestLine) {
    const ScrollRow& row = GetParam();
    std::optional<MessageFontSize> font;
    if (row.points != 0) {
        font.emplace(window.Handle(), row.points);
    }
    const HWND log = Control(IdLog);
    window.ClearLogLines();
    window.AddLogLine("short");
    window.AddLogLine(row.line);
    window.AddLogLine("short too");
    SCROLLINFO across{};
    across.cbSize = sizeof across;
    across.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(::GetScrollInfo(log, SB_HORZ, &across));
    ::SendMessageW(log, WM_HSCROLL,
                   MAKEWPARAM(SB_THUMBPOSITION, across.nMax - static_cast<int>(across.nPage) + 1),
                   0);
    RunPendingMessages(window);
    RECT client{};
    ::GetClientRect(log, &client);
    const int ink = LastInkColumn(log, 1);
    const int dpi = static_cast<int>(WindowDpi(window.Handle()));
    EXPECT_GE(ink, 0) << "the line's end is out of view";
    EXPECT_LT(ink, client.right);
    EXPECT_GE(ink, client.right - Scaled(4, dpi)) << "the range runs past the line";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GuiWin32ScrollAcross,
    ::testing::Values(ScrollRow{"LongName", 0, "FName: " + std::string(150, 'n') + ".WAD"},
                      ScrollRow{"LongNameAtSixteenPoints", 16,
                                "FName: " + std::string(150, 'n') + ".WAD"},
                      ScrollRow{"ObbNames", 0,
                                std::string("FName: main.___.com.tarnwhistle.android.obb ") +
                                    "main.123.com.example.tarnwhistle.obb"}),
    kuzo::test::RowName());

// A conversion that logs more lines than the list shows ends with its last line in view.
TEST_F(WindowTest, GuiWin32AfterALongConversionTheLastLineIsInView) {
    // Each control byte of the stored name is logged and replaced: two lines each.
    kuzo::test::WriteFile(dir.Path("game.obb"),
                          ObbHolding(kuzo::test::WadBytes(64), std::string(20, '\x01') + ".WAD"));
    ChooseNext(dir.Path("game.obb"));
    Click(IdObbToWad);

    const HWND log = Control(IdLog);
    const auto count = ::SendMessageW(log, LB_GETCOUNT, 0, 0);
    ASSERT_TRUE(kuzo::test::Ended(LogLines()));
    RECT client{};
    ::GetClientRect(log, &client);
    const auto lineHeight = ::SendMessageW(log, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(count * lineHeight, client.bottom) << "more lines than the list shows";
    RECT last{};
    ::SendMessageW(log, LB_GETITEMRECT, count - 1, reinterpret_cast<LPARAM>(&last));
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, client.bottom) << "the last line is in view";
    EXPECT_GT(::SendMessageW(log, LB_GETTOPINDEX, 0, 0), 0) << "the first lines scrolled away";
}

// No button is the window's default: Enter presses the button that has the focus, and no other.
TEST_F(WindowTest, GuiWin32EnterPressesOnlyTheFocusedButton) {
    for (const ControlId id : {IdObbToWad, IdWadToObb, IdHelp}) {
        EXPECT_EQ(::GetWindowLongW(Control(id), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << id;
    }
    ::SetFocus(Control(IdWadToObb));
    ChooseNext(std::nullopt);
    PressKey(::GetFocus(), WM_KEYDOWN, VK_RETURN);
    PressKey(::GetFocus(), WM_CHAR, L'\r');
    WaitForTheConversion();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].Filter, "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*");

    // On the log, with no line selected, Enter does nothing at all.
    ::SetFocus(Control(IdLog));
    ::SendMessageW(Control(IdLog), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    PressKey(::GetFocus(), WM_KEYDOWN, VK_RETURN);
    PressKey(::GetFocus(), WM_CHAR, L'\r');
    WaitForTheConversion();
    EXPECT_EQ(dialogs.size(), 1U) << "Enter on the log pressed a button";
    EXPECT_EQ(LogLines(), AboutLog());
}

} // namespace

} // namespace kuzo::ui::win32::test
