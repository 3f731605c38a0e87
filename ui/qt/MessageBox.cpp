/*
 * Turns an engine Message into a modal box and the way that box closes into an Answer.
 * ShowMessageBox builds the box and runs it; the base's click handler ends it with the pressed
 * button's value as the dialog result, which Answered then translates. Small mapping functions
 * convert the engine's enums to Qt's on the way in and back on the way out. The box also announces
 * itself to assistive technologies and handles the copy key itself.
 */
#include "ui/qt/MessageBox.h"

#include "ui/WindowLayout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>
#include <vector>

namespace kuzo::ui {

namespace {

// In the order in which the box shows them; the default button counts in this order.
std::vector<QDialogButtonBox::StandardButton> ButtonsOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::YesNo:
        return {QDialogButtonBox::Yes, QDialogButtonBox::No};
    case Buttons::YesNoCancel:
        return {QDialogButtonBox::Yes, QDialogButtonBox::No, QDialogButtonBox::Cancel};
    case Buttons::Ok:
        break;
    }
    // Standing after the switch, this also covers a value outside the enum, so the list is never
    // empty and its last index is valid.
    return {QDialogButtonBox::Ok};
}

// The flags carry no order, so a button's position has to come from ButtonsOf, not from this set.
QDialogButtonBox::StandardButtons AllOf(Buttons buttons) {
    QDialogButtonBox::StandardButtons all;
    for (const QDialogButtonBox::StandardButton each : ButtonsOf(buttons)) {
        all |= each;
    }
    return all;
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
    // NoIcon makes FittingBox leave out the icon's column.
    return QMessageBox::NoIcon;
}

Answer AnswerOf(int button) {
    switch (button) {
    case QDialogButtonBox::Yes:
        return Answer::Yes;
    case QDialogButtonBox::No:
        return Answer::No;
    case QDialogButtonBox::Ok:
        return Answer::Ok;
    default:
        return Answer::Cancel;
    }
}

// To assistive technologies the box is an alert, as a message box is, its text its description.
class AccessibleBox : public QAccessibleWidget {
public:
    explicit AccessibleBox(QWidget* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Description) {
            return static_cast<const MessageBox*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

// Qt asks with the class names of an object's hierarchy in turn; null leaves the object to other
// factories. The name check is what makes the cast to MessageBox in AccessibleBox valid.
QAccessibleInterface* BoxAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(MessageBox::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new AccessibleBox(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace

MessageBox::MessageBox(QWidget* parent, const Message& message)
    : FittingBox(parent, message, IconOf(message.icon), AllOf(message.buttons), MessageTextWidth),
      icon_(IconOf(message.icon)), onEscape_(EscapeAnswer(message.buttons)) {
    // Installing the factory again, for a second box, does nothing.
    QAccessible::installFactory(BoxAccessible);
    // The text can be selected with the mouse, for a copy; the keyboard goes to the buttons.
    TextEdit()->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With the focus kept on the buttons, Ctrl+C reaches the box's keyPressEvent even after a
    // mouse selection.
    TextEdit()->setFocusPolicy(Qt::NoFocus);
    const std::vector<QDialogButtonBox::StandardButton> buttons = ButtonsOf(message.buttons);
    const std::size_t defaultIndex = message.defaultButton == DefaultButton::Second ? 1 : 0;
    // The index is held within the list: Second with Ok alone gives min(1, 0) = 0, the Ok button,
    // while with YesNo it gives 1, No.
    default_ = ButtonBox()->button(buttons[std::min(defaultIndex, buttons.size() - 1)]);
    default_->setDefault(true);
    default_->setFocus();
}

QMessageBox::StandardButtons MessageBox::standardButtons() const {
    // Both Qt classes give their standard buttons the same numeric values, so a cast is enough
    // here and in the two methods below.
    return QMessageBox::StandardButtons(ButtonBox()->standardButtons().toInt());
}

QMessageBox::StandardButton MessageBox::standardButton(QAbstractButton* button) const {
    return static_cast<QMessageBox::StandardButton>(ButtonBox()->standardButton(button));
}

QPushButton* MessageBox::button(QMessageBox::StandardButton which) const {
    return ButtonBox()->button(static_cast<QDialogButtonBox::StandardButton>(which));
}

Answer MessageBox::Answered() const {
    // Esc and the close button reject the dialog with result 0, which no button's value equals, so
    // the two cases cannot be confused.
    return result() == QDialog::Rejected ? onEscape_ : AnswerOf(result());
}

void MessageBox::showEvent(QShowEvent* event) {
    FittingBox::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // Going through the fragment gives ordinary line breaks, where selectedText() would leave
        // paragraph separators.
        const QString selected = TextEdit()->textCursor().selection().toPlainText();
        QGuiApplication::clipboard()->setText(selected.isEmpty() ? text() : selected);
        event->accept();
        return;
    }
    // Esc and Enter are handled by the base.
    FittingBox::keyPressEvent(event);
}

Answer ShowMessageBox(QWidget* parent, const Message& message) {
    MessageBox box(parent, message);
    box.exec();
    return box.Answered();
}

} // namespace kuzo::ui
