// A fixture with the loaded Win32 window, shown: the open-file dialog answers from a script and
// records its settings, the link opener records the addresses, and message boxes are answered by
// a BoxScript. The window's messages run through the program's own handling (PreTranslateMessage)
// whenever the test waits.
#pragma once

#include "tests/support/ObbFiles.h"
#include "tests/ui_win32/BoxScript.h"
#include "ui/win32/frmKuzo.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kuzo::ui::win32::test {

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    HWND Control(ControlId id) const { return ::GetDlgItem(window.Handle(), id); }
    std::vector<std::wstring> LogLines() const;
    std::wstring Caption() const;

    // The next showing of the open-file dialog chooses the path; nothing stands for Cancel.
    void ChooseNext(std::optional<std::string> path) { choices_.push_back(std::move(path)); }
    // Clicks the button as a mouse click does and waits for the end of what it started.
    void Click(ControlId button);
    // Runs the window's messages until the condition holds; false when it never did.
    bool RunUntil(const std::function<bool()>& condition);
    void WaitForTheConversion();
    // Posts the key to the control as the keyboard does and runs the window until it is taken.
    void PressKey(HWND control, UINT message, WPARAM key, LPARAM flags = 1);

    frmKuzo window{::GetModuleHandleW(nullptr)};
    BoxScript boxes{window.Handle()};
    // The open-file dialog's settings at each showing.
    std::vector<OpenFileDialog> dialogs;
    std::vector<std::wstring> openedLinks;

private:
    std::deque<std::optional<std::string>> choices_;
};

// The About text as the log shows it.
std::vector<std::wstring> AboutLog();

// Runs the messages that wait, through the window's handling while it is open.
void RunPendingMessages(frmKuzo& window);

// The desktop's message font in this size while it lives, for this session only, as its settings
// give it, and in that face where one is named; the window hears of each change as every window
// does.
class MessageFontSize {
public:
    MessageFontSize(HWND window, int points, const wchar_t* face = nullptr);
    MessageFontSize(const MessageFontSize&) = delete;
    MessageFontSize& operator=(const MessageFontSize&) = delete;
    ~MessageFontSize();

private:
    void Set(NONCLIENTMETRICSW& metrics);

    HWND window_;
    NONCLIENTMETRICSW original_{};
};

using kuzo::test::ObbHolding;

} // namespace kuzo::ui::win32::test
