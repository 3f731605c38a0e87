// The box that shows one log line whole, however long it is: the line wraps between words where it
// can and at any character where it must, so that the box is never wider than the screen that it
// opens on, and its text can be selected and copied.
#pragma once

#include "ui/qt/FittingBox.h"

namespace kuzo::ui {

class LineBox : public FittingBox {
    Q_OBJECT

public:
    // The message's title (the program's when it has none) and its text, with an OK button.
    LineBox(QWidget* parent, const Message& message);
};

// Shows the box over the parent until OK, Enter, Esc or its close button closes it.
void ShowLineBox(QWidget* parent, const Message& message);

} // namespace kuzo::ui
