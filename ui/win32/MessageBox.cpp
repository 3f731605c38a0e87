/*
 * Translates a Message into MessageBoxW flags and the pressed button's id back into an Answer.
 * ShowMessageBox deals with a cancelled or failed box first and leaves the other ids to AnswerOf.
 * ButtonIdOf goes the opposite way, from an Answer to an id.
 */
#include "ui/win32/MessageBox.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"
#include "ui/win32/DisplayText.h"

namespace kuzo::ui::win32 {

namespace {

UINT ButtonsStyle(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return MB_YESNO;
    case Buttons::YesNoCancel:
        return MB_YESNOCANCEL;
    case Buttons::Ok:
        break;
    }
    return MB_OK;
}

UINT IconStyle(Icon icon) {
    switch (icon) {
    case Icon::Error:
        return MB_ICONERROR;
    case Icon::Question:
        return MB_ICONQUESTION;
    case Icon::Warning:
        return MB_ICONWARNING;
    case Icon::None:
        break;
    }
    return 0;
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

UINT MessageBoxStyle(const Message& message) {
    const UINT defaultButton =
        message.defaultButton == DefaultButton::Second ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    // Each group of flags has bits of its own, so they combine with |: YesNo, Warning and Second
    // give 0x4 | 0x30 | 0x100 = 0x134, as MB_APPLMODAL is 0.
    return ButtonsStyle(message.buttons) | IconStyle(message.icon) | defaultButton | MB_APPLMODAL;
}

Answer ShowMessageBox(HWND owner, const Message& message) {
    const std::wstring title =
        message.title.empty() ? BytesToWide(settings::AppTitle) : DisplayLine(message.title);
    const int pressed = ::MessageBoxW(owner, DisplayMessage(message.text).c_str(), title.c_str(),
                                      MessageBoxStyle(message));
    // Windows reports a box closed without a button (Esc, where a system lets a Yes/No box be
    // closed at all) as IDCANCEL; a box that could not be made (0) counts as one closed.
    if (pressed == IDCANCEL || pressed == 0) {
        // A press on the Cancel button of a YesNoCancel box arrives as IDCANCEL too, so its answer
        // also comes from EscapeAnswer.
        return EscapeAnswer(message.buttons);
    }
    return AnswerOf(pressed);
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
