/*
 * Translates the engine's message into a Box, shows it, and translates the id that comes back into
 * an Answer. The message's button set decides the buttons shown, the one that the default's
 * position picks, and the answer for a box closed without a button. ButtonIdOf and AnswerOf undo
 * each other over the four answers, so the escape answer comes back unchanged from its trip
 * through the box as an id.
 */
#include "ui/win32/MessageBox.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"
#include "ui/WindowLayout.h"
#include "ui/win32/Box.h"
#include "ui/win32/DisplayText.h"

#include <algorithm>

namespace kuzo::ui::win32 {

namespace {

// In the order in which a message box shows them; the default button counts in this order.
std::vector<BoxButton> ButtonsOf(Buttons buttons) {
    const BoxButton ok{IDOK, L"OK"};
    const BoxButton yes{IDYES, L"&Yes"};
    const BoxButton no{IDNO, L"&No"};
    const BoxButton cancel{IDCANCEL, L"Cancel"};
    switch (buttons) {
    case Buttons::YesNo:
        return {yes, no};
    case Buttons::YesNoCancel:
        return {yes, no, cancel};
    case Buttons::Ok:
        break;
    }
    return {ok};
}

LPCWSTR IconOf(Icon icon) {
    switch (icon) {
    case Icon::Error:
        return IDI_ERROR;
    case Icon::Question:
        return IDI_QUESTION;
    case Icon::Warning:
        return IDI_WARNING;
    case Icon::None:
        break;
    }
    return nullptr;
}

Answer AnswerOf(int pressed) {
    switch (pressed) {
    case IDYES:
        return Answer::Yes;
    case IDNO:
        return Answer::No;
    case IDOK:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

} // namespace

Answer ShowMessageBox(HWND owner, const Message& message, UINT dpi) {
    Box box;
    box.title =
        message.title.empty() ? BytesToWide(settings::AppTitle) : DisplayLine(message.title);
    box.text = DisplayMessage(message.text);
    box.buttons = ButtonsOf(message.buttons);
    const std::size_t defaultIndex = message.defaultButton == DefaultButton::Second ? 1 : 0;
    // The index is held to the last button: Second on a box with only OK gives min(1, 0) = 0,
    // which is OK. ButtonsOf returns at least one button, so size() - 1 cannot wrap around.
    box.defaultButton = box.buttons[std::min(defaultIndex, box.buttons.size() - 1)].id;
    box.icon = IconOf(message.icon);
    const Answer onEscape = EscapeAnswer(message.buttons);
    box.escapeButton = ButtonIdOf(onEscape);
    box.wrapWidth = MessageTextWidth;
    // A box that could not be made (0) counts as one closed.
    const int pressed = ShowBox(owner, box, dpi);
    // Without the test for 0, AnswerOf would turn it into Cancel, even for a message that offers
    // no Cancel button.
    return pressed == 0 ? onEscape : AnswerOf(pressed);
}

int ButtonIdOf(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return IDYES;
    case Answer::No:
        return IDNO;
    case Answer::Ok:
        return IDOK;
    case Answer::Cancel:
        break;
    }
    return IDCANCEL;
}

} // namespace kuzo::ui::win32
