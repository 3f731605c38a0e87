// A double-click on a log line, as the mouse gives it to the list: nothing for an empty line, the
// browser for a web address, and a box with the whole line for any other.
#include "core/WideNames.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"

namespace kuzo::ui::win32::test {

namespace {

// Double-clicks the line of the list at its place, as the mouse does: the first click selects it.
void DoubleClickLine(HWND list, int row) {
    RECT item{};
    ::SendMessageW(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(list, WM_LBUTTONUP, 0, at);
    ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageW(list, WM_LBUTTONUP, 0, at);
}

struct LineRow {
    const char* name;
    std::string line;
    bool opensLink;
    bool showsBox;
};

void PrintTo(const LineRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32LogDoubleClick : public WindowTest, public ::testing::WithParamInterface<LineRow> {};

TEST_P(GuiWin32LogDoubleClick, OpensTheLinkShowsTheLineOrDoesNothing) {
    const LineRow& row = GetParam();
    window.ClearLogLines();
    window.AddLogLine("first");
    window.AddLogLine(row.line);
    std::vector<SeenBox> seen;
    if (row.showsBox) {
        boxes.Then(PressInBox(seen, IDOK));
    }
    DoubleClickLine(Control(IdLog), 1);
    RunPendingMessages(window);
    ASSERT_EQ(::SendMessageW(Control(IdLog), LB_GETCURSEL, 0, 0), 1) << "the line was selected";
    EXPECT_EQ(openedLinks, row.opensLink ? std::vector<std::wstring>{BytesToWide(row.line)}
                                         : std::vector<std::wstring>{});
    ASSERT_EQ(seen.size(), row.showsBox ? 1U : 0U);
    if (row.showsBox) {
        EXPECT_EQ(seen[0].text, BytesToWide(row.line));
        EXPECT_EQ(seen[0].title, L"Kuzo");
        EXPECT_EQ(seen[0].buttons, std::vector<int>{IDOK});
        EXPECT_EQ(seen[0].icon, nullptr);
    }
}

// Enter on the selected line, as the keyboard gives it to the list, does what a double-click does.
TEST_P(GuiWin32LogDoubleClick, EnterOnTheSelectedLineDoesTheSame) {
    const LineRow& row = GetParam();
    window.ClearLogLines();
    window.AddLogLine("first");
    window.AddLogLine(row.line);
    std::vector<SeenBox> seen;
    if (row.showsBox) {
        boxes.Then(PressInBox(seen, IDOK));
    }
    ::SetFocus(Control(IdLog));
    ::SendMessageW(Control(IdLog), LB_SETCURSEL, 1, 0);
    PressKey(Control(IdLog), WM_KEYDOWN, VK_RETURN);
    PressKey(Control(IdLog), WM_CHAR, L'\r');
    EXPECT_EQ(openedLinks, row.opensLink ? std::vector<std::wstring>{BytesToWide(row.line)}
                                         : std::vector<std::wstring>{});
    ASSERT_EQ(seen.size(), row.showsBox ? 1U : 0U);
    if (row.showsBox) {
        EXPECT_EQ(seen[0].text, BytesToWide(row.line));
    }
    EXPECT_TRUE(dialogs.empty()) << "Enter pressed a button";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GuiWin32LogDoubleClick,
    ::testing::Values(LineRow{"Empty", "", false, false},
                      LineRow{"Text", "This program can:", false, true},
                      LineRow{"Address", "http://kuzo.example.org/", true, false},
                      LineRow{"OnlyTheScheme", "http://", true, false},
                      LineRow{"UpperCaseScheme", "HTTP://kuzo.example.org/", false, true},
                      LineRow{"SecureScheme", "https://kuzo.example.org/", false, true},
                      LineRow{"WiderThanTheList", "FName: " + std::string(300, 'W') + ".WAD", false,
                              true}),
    kuzo::test::RowName());

TEST_F(WindowTest, GuiWin32DoubleClickOnTheAboutAddressesOpensThem) {
    DoubleClickLine(Control(IdLog), 7);
    DoubleClickLine(Control(IdLog), 10);
    RunPendingMessages(window);
    EXPECT_EQ(openedLinks, (std::vector<std::wstring>{AboutLog()[7], AboutLog()[10]}));
}

} // namespace

} // namespace kuzo::ui::win32::test
