// Plays the user at the message boxes and dialogs that open over the window while it lives, as
// the Qt window's tests do: each one gets the next queued action, from a timer of the window's
// thread, which the box's own message loop runs. A box that nothing was queued for, or one that an
// action left open, fails the test and is closed, so that no test waits forever.
#pragma once

#include "tests/window/ScriptedMoves.h"

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

namespace kuzo::ui::win32::test {

// A message box as the user saw it.
struct SeenBox {
    std::wstring text;
    std::wstring title;
    std::vector<int> buttons; // IDOK, IDYES, IDNO, IDCANCEL in the order of that list
    HICON icon = nullptr;     // the system's icon that it shows, or none
    int defaultButton = 0;    // the id of the button that has the focus and that Enter presses
};

class BoxScript {
public:
    using Action = std::function<void(HWND box)>;

    // Answers what opens over the owner.
    explicit BoxScript(HWND owner);
    BoxScript(const BoxScript&) = delete;
    BoxScript& operator=(const BoxScript&) = delete;
    ~BoxScript();

    void Then(Action action) { actions_.Then(std::move(action)); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Poll();

    HWND owner_;
    UINT_PTR timer_ = 0;
    ui::test::ScriptedMoves<Action> actions_{"box or dialog"};
    HWND answered_ = nullptr;
};

// What a message box shows.
SeenBox ReadBox(HWND box);
// Notes the box in seen, then presses its button as a click does.
BoxScript::Action PressInBox(std::vector<SeenBox>& seen, int button);
// Notes the box in seen, then presses Enter where it has its focus, which is its default button.
BoxScript::Action PressEnterInBox(std::vector<SeenBox>& seen);
// Notes the box in seen, then closes it as the title bar's close button does.
BoxScript::Action CloseBox(std::vector<SeenBox>& seen);
// Whether the box's close button (and its Esc) can close it: a Yes/No box has them greyed.
bool CanBeClosed(HWND box);

} // namespace kuzo::ui::win32::test
