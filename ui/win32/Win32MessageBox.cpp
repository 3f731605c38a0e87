#include "ui/win32/Win32MessageBox.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"
#include "ui/win32/Win32DisplayText.h"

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
    return ButtonsStyle(message.buttons) | IconStyle(message.icon) | defaultButton | MB_APPLMODAL;
}

Answer ShowMessageBox(HWND owner, const Message& message) {
    const std::wstring title =
        message.title.empty() ? BytesToWide(settings::AppTitle) : DisplayLine(message.title);
    const int pressed = ::MessageBoxW(owner, DisplayMessage(message.text).c_str(), title.c_str(),
                                      MessageBoxStyle(message));
    // Closed without a button, a box answers what changes least: a notice OK, as Windows documents
    // for its Esc, and a Yes/No box No, where a system lets it be closed at all. A box that could
    // not be made (0) counts as one closed.
    if (pressed == IDCANCEL || pressed == 0) {
        switch (message.buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        case Buttons::YesNoCancel:
            break;
        }
    }
    return AnswerOf(pressed);
}

} // namespace kuzo::ui::win32
