// The box that shows one log line whole, however long it is: the line wraps between words where it
// can and at any character where it must, so that the box is never wider than the screen that it
// opens on, and its text can be selected and copied. A message box wraps only between words, and a
// name or a path has none to wrap at.
#pragma once

#include "core/Host.h"

#include <QDialog>

class QTextEdit;

namespace kuzo::ui {

class LineBox : public QDialog {
    Q_OBJECT

public:
    // The message's title (the program's when it has none) and its text, with an OK button.
    LineBox(QWidget* parent, const Message& message);

    QString Text() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The available room of the screen that the box opens on, its parent's.
    QRect Screen() const;
    // As wide as the line, or as the screen allows, and as high as its wrapped lines.
    void FitToScreen();

    QTextEdit* text_;
};

// Shows the box over the parent until OK, Enter, Esc or its close button closes it.
void ShowLineBox(QWidget* parent, const Message& message);

} // namespace kuzo::ui
