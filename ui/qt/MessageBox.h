// The engine's modal questions and notices in Qt: boxes of the window's own (FittingBox) with the
// texts, buttons, icons, default buttons, titles and answers of message boxes, which a long name
// cannot push off the screen.
#pragma once

#include "core/Host.h"
#include "ui/qt/FittingBox.h"

class QPushButton;

namespace kuzo::ui {

class MessageBox : public FittingBox {
    Q_OBJECT

public:
    MessageBox(QWidget* parent, const Message& message);

    // What it shows, in the words of QMessageBox.
    QString text() const { return Text(); }
    Qt::TextFormat textFormat() const { return Qt::PlainText; }
    QMessageBox::Icon icon() const { return icon_; }
    QMessageBox::StandardButtons standardButtons() const;
    QMessageBox::StandardButton standardButton(QAbstractButton* button) const;
    QPushButton* button(QMessageBox::StandardButton which) const;
    QPushButton* defaultButton() const { return default_; }

    // The button pressed, or the answer of Esc and the close button.
    Answer Answered() const;

protected:
    void showEvent(QShowEvent* event) override;
    // Ctrl+C copies the text's selection, or the whole text, as a message box does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMessageBox::Icon icon_;
    QPushButton* default_ = nullptr;
    Answer onEscape_;
};

// Shows the message over the parent, its text always as plain text, and returns the button that
// was pressed. Esc or closing the box answers as EscapeAnswer says.
Answer ShowMessageBox(QWidget* parent, const Message& message);

} // namespace kuzo::ui
