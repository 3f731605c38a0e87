// The modal boxes of the Qt window: an icon, a text and buttons, fitted to the available room of
// the screen that the box opens on. QMessageBox wraps its text only between words and computes its
// height without the words it cannot break, so a long name pushed the question below the box's
// edge; here the text wraps between words where it can and at any character where it must, within
// the screen, and is never cut off: a text that even wrapped is taller than the screen gets a
// scroll bar.
#pragma once

#include "core/Host.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>

class QLabel;
class QTextEdit;

namespace kuzo::ui {

class FittingBox : public QDialog {
    Q_OBJECT

public:
    QString Text() const;

protected:
    // The message's title (the program's when it has none) and its text as plain text, the
    // standard icon (or none) and the buttons; wrapWidth: how wide the text may be before it
    // wraps, 0 for the screen's width.
    FittingBox(QWidget* parent, const Message& message, QMessageBox::Icon icon,
               QDialogButtonBox::StandardButtons buttons, int wrapWidth);

    void showEvent(QShowEvent* event) override;

    QTextEdit* TextEdit() const { return text_; }
    QDialogButtonBox* ButtonBox() const { return buttons_; }

private:
    // The available room of the screen that the box opens on, its parent's.
    QRect Screen() const;
    // As wide as the text's widest line, or as the room allows, and as high as its wrapped lines.
    void FitToScreen();

    QLabel* icon_ = nullptr;
    QTextEdit* text_;
    QDialogButtonBox* buttons_;
    int wrapWidth_;
};

} // namespace kuzo::ui
