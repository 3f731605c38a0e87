// Esc closes the window from any control, which never sees the key; so does the close button.
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"

#include <algorithm>

namespace kuzo::ui::win32::test {

namespace {

// The keys that reach the control that has the focus, seen through its window procedure.
WNDPROC controlProc = nullptr;
std::vector<WPARAM> keysSeen;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) {
        keysSeen.push_back(wParam);
    }
    return ::CallWindowProcW(controlProc, hwnd, message, wParam, lParam);
}

struct FocusRow {
    const char* name;
    ControlId focus;
    // Posted, Esc comes through the message loop as the keyboard gives it; sent, it goes straight
    // to the control, past the loop.
    bool sent;
};

void PrintTo(const FocusRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32Escape : public WindowTest, public ::testing::WithParamInterface<FocusRow> {};

TEST_P(GuiWin32Escape, ClosesTheWindowAndTheFocusedControlNeverSeesTheKey) {
    const HWND control = Control(GetParam().focus);
    ::SetFocus(control);
    ASSERT_EQ(::GetFocus(), control);
    keysSeen.clear();
    controlProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    const HWND handle = window.Handle();
    // A key that goes on to the control, to show that the recording sees what reaches it.
    PressKey(control, WM_KEYDOWN, 'X');
    if (GetParam().sent) {
        ::SendMessageW(control, WM_KEYDOWN, VK_ESCAPE, 1);
        RunPendingMessages(window);
    } else {
        PressKey(control, WM_KEYDOWN, VK_ESCAPE);
        PressKey(control, WM_CHAR, 27);
        PressKey(control, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }
    EXPECT_FALSE(::IsWindow(handle));
    EXPECT_NE(std::find(keysSeen.begin(), keysSeen.end(), WPARAM{'X'}), keysSeen.end());
    // The recording, put on the control after the window's own hook, sees a key sent straight to
    // the control before that hook does; the keyboard's path shows that the control never does.
    if (!GetParam().sent) {
        EXPECT_EQ(std::count(keysSeen.begin(), keysSeen.end(), WPARAM{VK_ESCAPE}), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Focus, GuiWin32Escape,
                         ::testing::Values(FocusRow{"ObbToWad", IdObbToWad, false},
                                           FocusRow{"WadToObb", IdWadToObb, false},
                                           FocusRow{"About", IdHelp, false},
                                           FocusRow{"Log", IdLog, false},
                                           FocusRow{"SentToTheLog", IdLog, true},
                                           FocusRow{"SentToAButton", IdHelp, true}),
                         kuzo::test::RowName());

TEST_F(WindowTest, GuiWin32CloseButtonClosesWithoutAsking) {
    const HWND handle = window.Handle();
    ::SendMessageW(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    RunPendingMessages(window);
    EXPECT_FALSE(::IsWindow(handle));
}

TEST_F(WindowTest, GuiWin32OtherKeysReachTheControl) {
    ::SetFocus(Control(IdLog));
    ::SendMessageW(Control(IdLog), LB_SETCURSEL, 0, 0);
    PressKey(Control(IdLog), WM_KEYDOWN, VK_DOWN);
    EXPECT_TRUE(::IsWindow(window.Handle()));
    EXPECT_EQ(::SendMessageW(Control(IdLog), LB_GETCURSEL, 0, 0), 1);
}

} // namespace

} // namespace kuzo::ui::win32::test
