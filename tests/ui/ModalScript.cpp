/*
 * Answers modal dialogs from inside their own event loops. The constructor starts a zero-interval
 * timer, and each tick lets Poll look up the active modal dialog, take the next queued action and
 * run it on that dialog. PressInBox and CloseBox build such actions, which record the box through
 * Note before they answer it.
 */
#include "tests/ui/ModalScript.h"

#include "ui/qt/LineBox.h"
#include "ui/qt/MessageBox.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace kuzo::ui::test {

namespace {

QMessageBox::StandardButton DefaultOf(const QDialogButtonBox& buttons) {
    for (QAbstractButton* each : buttons.buttons()) {
        if (auto* push = qobject_cast<QPushButton*>(each); push != nullptr && push->isDefault()) {
            return static_cast<QMessageBox::StandardButton>(buttons.standardButton(push));
        }
    }
    return QMessageBox::NoButton;
}

// Tries LineBox first; any other dialog must be a MessageBox, as the cast to a reference throws
// std::bad_cast otherwise.
QDialog& Note(QDialog& dialog, std::vector<SeenBox>& seen) {
    if (const auto* line = qobject_cast<const LineBox*>(&dialog)) {
        const auto* buttons = line->findChild<QDialogButtonBox*>();
        SeenBox box{line->Text(), line->windowTitle(),
                    QMessageBox::StandardButtons(buttons->standardButtons().toInt())};
        box.defaultButton = DefaultOf(*buttons);
        box.showsLineWhole = true;
        seen.push_back(box);
        return dialog;
    }
    auto& box = dynamic_cast<MessageBox&>(dialog);
    QPushButton* defaultButton = box.defaultButton();
    seen.push_back({box.text(), box.windowTitle(), box.standardButtons(), box.icon(),
                    defaultButton ? box.standardButton(defaultButton) : QMessageBox::NoButton,
                    box.textFormat()});
    return box;
}

} // namespace

ModalScript::ModalScript() {
    // Polls from inside the dialog's own event loop, where a user's answer would come from.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

void ModalScript::Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        return;
    }
    // The flag is true when this dialog already had its action and is still up. A QPointer turns
    // null once its dialog is destroyed, so a later dialog at the same address counts as new.
    const std::optional<Action> next =
        actions_.Next(dialog->windowTitle().toStdString(), dialog == answered_);
    if (!next) {
        dialog->reject();
        return;
    }
    answered_ = dialog;
    (*next)(*dialog);
}

// The action keeps a reference to seen, so the vector must outlive it.
ModalScript::Action PressInBox(std::vector<SeenBox>& seen, Qt::Key key) {
    return [&seen, key](QDialog& dialog) {
        QDialog& box = Note(dialog, seen);
        QWidget* focused = box.focusWidget();
        QTest::keyClick(focused ? focused : &box, key);
    };
}

ModalScript::Action CloseBox(std::vector<SeenBox>& seen) {
    return [&seen](QDialog& dialog) { Note(dialog, seen).close(); };
}

} // namespace kuzo::ui::test
