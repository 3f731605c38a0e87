// A fixture with the loaded Win32 window, shown: the open-file dialog answers from a script and
// records its settings (WindowFixture), the link opener records the addresses, and message boxes
// are answered by a BoxScript. The window's messages run through the program's own handling
// (PreTranslateMessage) whenever the test waits.
#pragma once

#include "tests/support/ObbFiles.h"
#include "tests/ui_win32/BoxScript.h"
#include "tests/window/WindowFixture.h"
#include "ui/win32/frmKuzo.h"

#include <functional>
#include <string>
#include <vector>

namespace kuzo::ui::win32::test {

// The shared fixture's names, the test's files among them, are the Win32 tests' own.
using namespace ui::test;

class WindowTest : public WindowFixture {
protected:
    WindowTest();
    ~WindowTest() override;

    // Runs the window's messages until the condition holds, and then those that wait.
    bool RunUntil(const std::function<bool()>& condition) override;
    WindowBehaviour& Behaviour() override { return window.Behaviour(); }

    HWND Control(ControlId id) const { return ::GetDlgItem(window.Handle(), id); }
    std::vector<std::wstring> LogLines() const;
    std::wstring Caption() const;

    // Clicks the button as a mouse click does and waits for the end of what it started.
    void Click(ControlId button);
    // Posts the key to the control as the keyboard does and runs the window until it is taken.
    void PressKey(HWND control, UINT message, WPARAM key, LPARAM flags = 1);
    // Tells the window, as Windows does, that it moved to a monitor of this dpi; 96 tells nothing.
    void MoveToMonitorOfDpi(UINT dpi);

    frmKuzo window{::GetModuleHandleW(nullptr)};
    BoxScript boxes{window.Handle()};
    std::vector<std::wstring> openedLinks;
};

// The About text as the log shows it.
std::vector<std::wstring> AboutLog();

// What a window shows as its text, and the name of its class.
std::wstring TextOf(HWND window);
std::wstring ClassOf(HWND window);
// The folder of the running program, where the first dialog of each mode opens, without a
// separator at its end.
std::wstring ProgramFolder();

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

} // namespace kuzo::ui::win32::test
