#include "tests/ui_win32/BoxScript.h"

#include "core/WideNames.h"
#include "tests/ui_win32/WindowTest.h"
#include "ui/win32/OpenBox.h"

#include <gtest/gtest.h>

namespace kuzo::ui::win32::test {

namespace {

// The ids that a message box gives its text and its icon, on Windows and in Wine alike.
constexpr int BoxTextId = 0xFFFF;
constexpr int BoxIconId = 0x0440;

// The script of the test that runs; a thread timer has no room for a pointer of its own.
thread_local BoxScript* running = nullptr;

// Closes a box that the script did not expect, with the button that changes least.
void Dismiss(HWND box) {
    for (const int id : {IDCANCEL, IDNO, IDOK}) {
        if (::GetDlgItem(box, id) != nullptr) {
            ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
            return;
        }
    }
    ::PostMessageW(box, WM_CLOSE, 0, 0);
}

} // namespace

BoxScript::BoxScript(HWND owner) : owner_(owner) {
    running = this;
    timer_ = ::SetTimer(nullptr, 0, 10, &BoxScript::OnTimer);
}

BoxScript::~BoxScript() {
    ::KillTimer(nullptr, timer_);
    running = nullptr;
}

void CALLBACK BoxScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (running != nullptr) {
        running->Poll();
    }
}

void BoxScript::Poll() {
    const HWND box = OpenBoxOver(owner_);
    if (box == nullptr) {
        answered_ = nullptr;
        return;
    }
    const std::optional<Action> next = actions_.Next(WideToBytes(TextOf(box)), box == answered_);
    if (!next) {
        Dismiss(box);
        return;
    }
    answered_ = box;
    (*next)(box);
}

SeenBox ReadBox(HWND box) {
    SeenBox seen;
    seen.title = TextOf(box);
    seen.text = TextOf(::GetDlgItem(box, BoxTextId));
    for (const int id : {IDOK, IDYES, IDNO, IDCANCEL}) {
        if (const HWND button = ::GetDlgItem(box, id);
            button != nullptr && ::IsWindowVisible(button)) {
            seen.buttons.push_back(id);
        }
    }
    if (const HWND icon = ::GetDlgItem(box, BoxIconId);
        icon != nullptr && ::IsWindowVisible(icon)) {
        seen.icon = reinterpret_cast<HICON>(::SendMessageW(icon, STM_GETICON, 0, 0));
    }
    // The default button has the focus when the box opens, and Enter presses it.
    if (const HWND focus = ::GetFocus(); focus != nullptr && ::GetParent(focus) == box) {
        seen.defaultButton = ::GetDlgCtrlID(focus);
    }
    return seen;
}

BoxScript::Action PressInBox(std::vector<SeenBox>& seen, int button) {
    return [&seen, button](HWND box) {
        seen.push_back(ReadBox(box));
        ASSERT_NE(::GetDlgItem(box, button), nullptr) << "the box has no button " << button;
        ::SendMessageW(::GetDlgItem(box, button), BM_CLICK, 0, 0);
    };
}

BoxScript::Action PressEnterInBox(std::vector<SeenBox>& seen) {
    return [&seen](HWND box) {
        seen.push_back(ReadBox(box));
        // Through the box's own loop, as a key press comes.
        ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageW(::GetFocus(), WM_KEYUP, VK_RETURN, 0xC0000001);
    };
}

BoxScript::Action CloseBox(std::vector<SeenBox>& seen) {
    return [&seen](HWND box) {
        seen.push_back(ReadBox(box));
        ::SendMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    };
}

bool CanBeClosed(HWND box) {
    return (::GetMenuState(::GetSystemMenu(box, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) == 0;
}

} // namespace kuzo::ui::win32::test
