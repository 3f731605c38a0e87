// The box that a log line's double-click opens on Windows: the line whole however long it is,
// wrapped within the monitor's work area, at 144 dpi and in a larger message font as at 96 dpi,
// its text selectable and copied as it is.
#include "core/WideNames.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"
#include "ui/win32/Box.h"

#include <optional>

namespace kuzo::ui::win32::test {

namespace {

// One log line and the conditions under which its box is shown. The test hands the line to
// DoubleClickLine, measures the box from a callback, and expects the edit control to report more
// than one line exactly when wraps is true.
struct LineBoxRow {
    const char* name;
    std::string line;
    UINT dpi;
    int points; // the desktop's message font; 0 for Wine's own
    bool wraps;
};

void PrintTo(const LineBoxRow& row, std::ostream* out) {
    *out << row.name;
}

// A fresh device context has the system's default font selected, so the control's own font goes in
// before measuring; otherwise the height would belong to another font.
int LineHeight(HWND text) {
    const HDC dc = ::GetDC(text);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(text, dc);
    return static_cast<int>(metrics.tmHeight);
}

// The text that a copy from the box puts on the clipboard.
std::wstring CopiedText(HWND text) {
    ::SendMessageW(text, EM_SETSEL, 0, -1);
    ::SendMessageW(text, WM_COPY, 0, 0);
    // Stays empty if the clipboard cannot be opened or holds no Unicode text, and the comparison
    // with the line then fails.
    std::wstring copied;
    if (::OpenClipboard(nullptr)) {
        // The clipboard owns this handle, so it is locked, copied from and unlocked, but not
        // freed.
        if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            copied = static_cast<const wchar_t*>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    return copied;
}

class GuiWin32LineBox : public WindowTest, public ::testing::WithParamInterface<LineBoxRow> {};

TEST_P(GuiWin32LineBox, ShowsTheLineWholeWithinTheWorkArea) {
    const LineBoxRow& row = GetParam();
    MoveToMonitorOfDpi(row.dpi);
    // Lives until the test ends, so it still exists while the box is up; a row with 0 points makes
    // none.
    std::optional<MessageFontSize> font;
    if (row.points != 0) {
        font.emplace(window.Handle(), row.points);
    }
    const std::wstring line = BytesToWide(row.line);
    bool seen = false;
    // Registered before the double-click, because the checks need the box while it is open and
    // seen is read as soon as that call returns.
    boxes.Then([&](HWND box) {
        seen = true;
        const HWND text = ::GetDlgItem(box, BoxTextId);
        ASSERT_NE(text, nullptr);
        wchar_t windowClass[16] = {};
        ::GetClassNameW(text, windowClass, 16);
        EXPECT_EQ(::_wcsicmp(windowClass, L"Edit"), 0) << "an edit control, whose text selects";
        EXPECT_TRUE(::GetWindowLongW(text, GWL_STYLE) & ES_READONLY);

        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT outer{};
        ::GetWindowRect(box, &outer);
        EXPECT_GE(outer.left, monitor.rcWork.left);
        EXPECT_LE(outer.right, monitor.rcWork.right) << "the box is wider than the work area";
        EXPECT_LE(outer.bottom, monitor.rcWork.bottom);

        // The edit control counts wrapped lines too. No row's line contains a line break, so a
        // count above 1 comes from wrapping alone.
        const auto lines = static_cast<int>(::SendMessageW(text, EM_GETLINECOUNT, 0, 0));
        EXPECT_EQ(lines > 1, row.wraps) << lines << " lines";
        // Every line in view, none scrolled away.
        EXPECT_EQ(::SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        // The position of the last character's top left corner, y in the high word: for the 17
        // characters of "This program can:" the index is 16. The word is read as signed, since a
        // character scrolled off the top has a negative y.
        const auto last = ::SendMessageW(text, EM_POSFROMCHAR, line.size() - 1, 0);
        RECT client{};
        ::GetClientRect(text, &client);
        EXPECT_LE(static_cast<short>(HIWORD(last)) + LineHeight(text), client.bottom)
            << "the line's end is out of view";
        // Breaks made by wrapping must not get into the copy.
        EXPECT_EQ(CopiedText(text), line);
        ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    window.Behaviour().DoubleClickLine(row.line);
    EXPECT_TRUE(seen) << "no box was shown";
}

// 7 + 400 + 4 = 411 characters with one space after the colon, so wrapping has to break inside the
// name.
const std::string LongName = "FName: " + std::string(400, 'W') + ".WAD";

INSTANTIATE_TEST_SUITE_P(
    Lines, GuiWin32LineBox,
    ::testing::Values(LineBoxRow{"ShortLine", "This program can:", 96, 0, false},
                      LineBoxRow{"LongName", LongName, 96, 0, true},
                      LineBoxRow{"LongNameAt144Dpi", LongName, 144, 0, true},
                      LineBoxRow{"LongNameAtSixteenPoints", LongName, 96, 16, true},
                      LineBoxRow{"LongUnderscoresAt144Dpi", std::string(600, '_'), 144, 0, true}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::win32::test
