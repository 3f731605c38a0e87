#include "tests/ui_win32/WindowTest.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"

#include <chrono>

namespace kuzo::ui::win32::test {

namespace {

// Long enough for any conversion of a test; a test that reaches it has failed, not been slow.
constexpr std::chrono::seconds LongestWait{60};

std::wstring Wide(const char* text) {
    return BytesToWide(text);
}

} // namespace

WindowTest::WindowTest() {
    window.SetDialogPresenter([this](const OpenFileDialog& settings) {
        dialogs.push_back(settings);
        if (choices_.empty()) {
            ADD_FAILURE() << "the open-file dialog was shown without a scripted choice";
            return std::optional<std::string>();
        }
        std::optional<std::string> choice = std::move(choices_.front());
        choices_.pop_front();
        return choice;
    });
    window.SetLinkOpener([this](const std::wstring& address) { openedLinks.push_back(address); });
    window.Form_Load();
    window.Show(SW_SHOWNORMAL);
    RunPendingMessages(window);
}

WindowTest::~WindowTest() {
    EXPECT_TRUE(choices_.empty()) << choices_.size() << " scripted choice(s) found no dialog";
    EXPECT_TRUE(RunUntil([this] { return !window.Behaviour().Converting(); }));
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
    wchar_t caption[256] = {};
    ::GetWindowTextW(window.Handle(), caption, 256);
    return caption;
}

void WindowTest::Click(ControlId button) {
    ::SendMessageW(Control(button), BM_CLICK, 0, 0);
    WaitForTheConversion();
}

bool WindowTest::RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    for (;;) {
        RunPendingMessages(window);
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // Woken by the worker's next posted task, or after a short while for the other changes.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void WindowTest::WaitForTheConversion() {
    // The conversion runs on its own thread; its log lines and boxes come through the messages.
    EXPECT_TRUE(RunUntil([this] { return !window.Behaviour().Converting(); }));
    RunPendingMessages(window);
}

void WindowTest::PressKey(HWND control, UINT message, WPARAM key, LPARAM flags) {
    ::PostMessageW(control, message, key, flags);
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

void MessageFontSize::Set(NONCLIENTMETRICSW& metrics) {
    ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    ::SendMessageW(window_, WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
}

std::vector<std::wstring> AboutLog() {
    return {L"",
            L"This program can:",
            L"",
            L"- extract Tarnwhistle WAD from Android obb",
            L"- build Android obb from Tarnwhistle WAD",
            L"",
            L"It also adding batch files for Torvik Quorl tools",
            Wide(settings::ToolsThreadUrl),
            L"",
            L"Kuzo v." + Wide(settings::Version) + L" (" + Wide(settings::VersionYear) + L")",
            Wide(settings::HomePageUrl),
            L"",
            L"Use at your own risk!"};
}

} // namespace kuzo::ui::win32::test
