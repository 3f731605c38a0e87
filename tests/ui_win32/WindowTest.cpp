#include "tests/ui_win32/WindowTest.h"

#include "core/WideNames.h"

#include <chrono>

namespace kuzo::ui::win32::test {

WindowTest::WindowTest() {
    window.SetDialogPresenter(
        [this](const OpenFileDialog& settings) { return ShowDialog(settings); });
    window.SetLinkOpener([this](const std::wstring& address) { openedLinks.push_back(address); });
    window.Form_Load();
    window.Show(SW_SHOWNORMAL);
    RunPendingMessages(window);
}

WindowTest::~WindowTest() {
    EndTheConversion();
}

std::vector<std::wstring> WindowTest::LogLines() const {
    std::vector<std::wstring> lines;
    const HWND log = Control(IdLog);
    const auto count = ::SendMessageW(log, LB_GETCOUNT, 0, 0);
    for (LRESULT row = 0; row < count; ++row) {
        std::wstring line(static_cast<std::size_t>(::SendMessageW(log, LB_GETTEXTLEN, row, 0)) + 1,
                          L'\0');
        line.resize(static_cast<std::size_t>(
            ::SendMessageW(log, LB_GETTEXT, row, reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(line);
    }
    return lines;
}

std::wstring WindowTest::Caption() const {
    return TextOf(window.Handle());
}

void WindowTest::Click(ControlId button) {
    ::SendMessageW(Control(button), BM_CLICK, 0, 0);
    WaitForTheConversion();
}

bool WindowTest::RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + ui::test::LongestWait;
    for (;;) {
        RunPendingMessages(window);
        if (condition()) {
            RunPendingMessages(window);
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Woken by the worker's next posted task, or after a short while for the other changes.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Posted, since a sent message would go straight to the control and pass by PreTranslateMessage.
void WindowTest::PressKey(HWND control, UINT message, WPARAM key, LPARAM flags) {
    ::PostMessageW(control, message, key, flags);
    RunPendingMessages(window);
}

void WindowTest::MoveToMonitorOfDpi(UINT dpi) {
    if (dpi == 96) {
        return;
    }
    RECT suggested{0, 0, 800, 600};
    ::SendMessageW(window.Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    RunPendingMessages(window);
}

void RunPendingMessages(frmKuzo& window) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            continue; // the window has closed; the test looks at that itself
        }
        if (!window.PreTranslateMessage(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

MessageFontSize::MessageFontSize(HWND window, int points, const wchar_t* face) : window_(window) {
    original_.cbSize = sizeof original_;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof original_, &original_, 0);
    NONCLIENTMETRICSW larger = original_;
    larger.lfMessageFont.lfHeight = -::MulDiv(points, 96, 72);
    if (face != nullptr) {
        ::lstrcpynW(larger.lfMessageFont.lfFaceName, face, LF_FACESIZE);
    }
    Set(larger);
}

MessageFontSize::~MessageFontSize() {
    Set(original_);
}

// The last argument of 0 neither stores the change in the user's profile nor announces it, so the
// window is told directly. The message is sent, so the window has handled it when this returns.
void MessageFontSize::Set(NONCLIENTMETRICSW& metrics) {
    ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    ::SendMessageW(window_, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
}

std::wstring TextOf(HWND window) {
    // Room for any text of a test: the length that a box's text control reports can fall short.
    std::wstring text(4096, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::wstring(path, std::wstring_view(path).find_last_of(L'\\'));
}

std::vector<std::wstring> AboutLog() {
    std::vector<std::wstring> lines;
    for (const std::string& line : ui::test::AboutLines()) {
        lines.push_back(BytesToWide(line));
    }
    return lines;
}

} // namespace kuzo::ui::win32::test
