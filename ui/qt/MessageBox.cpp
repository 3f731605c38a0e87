/*
 * Turns a Message into a modal QMessageBox and the button that closes it back into an Answer.
 * Small switches translate buttons, icons and answers between the program's enums and Qt's, and
 * ShowMessageBox uses them to build the box, run it and read the result. The call blocks in a
 * nested event loop until the box closes. No state outlives a call.
 */
#include "ui/qt/MessageBox.h"

#include "KuzoSettings.h"
#include "ui/qt/DisplayText.h"

#include <QMessageBox>
#include <algorithm>
#include <vector>

namespace kuzo::ui {

namespace {

// In the order in which the box shows them; the default button counts in this order.
std::vector<QMessageBox::StandardButton> ButtonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return {QMessageBox::Yes, QMessageBox::No};
    case Buttons::YesNoCancel:
        return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case Buttons::Ok:
        break;
    }
    // Ok and any value outside the enum end here, so the list is never empty; ShowMessageBox
    // subtracts one from its size.
    return {QMessageBox::Ok};
}

QMessageBox::Icon IconOf(Icon icon) {
    switch (icon) {
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton ButtonOf(Answer answer) {
    switch (answer) {
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

Answer AnswerOf(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    // A button with no Answer of its own, NoButton included, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

} // namespace

Answer ShowMessageBox(QWidget* parent, const Message& message) {
    const std::vector<QMessageBox::StandardButton> buttons = ButtonsOf(message.buttons);
    QMessageBox::StandardButtons shown;
    for (QMessageBox::StandardButton button : buttons) {
        shown |= button;
    }
    const QString title =
        message.title.empty() ? QString::fromUtf8(settings::AppTitle) : DisplayLine(message.title);
    QMessageBox box(IconOf(message.icon), title, QString(), shown, parent);
    // Set before the text, so that not even a moment of it is read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayMessage(message.text));
    // The index is clamped to the buttons there are: Second gives No for YesNo (index 1), but OK
    // for a box with OK alone (1 becomes 0).
    const std::size_t defaultIndex = message.defaultButton == DefaultButton::Second ? 1 : 0;
    box.setDefaultButton(buttons[std::min(defaultIndex, buttons.size() - 1)]);
    const Answer onEscape = EscapeAnswer(message.buttons);
    box.setEscapeButton(ButtonOf(onEscape));
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button recorded, the answer is the one that Esc gives.
    return clicked ? AnswerOf(box.standardButton(clicked)) : onEscape;
}

} // namespace kuzo::ui
