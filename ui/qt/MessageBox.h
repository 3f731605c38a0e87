// The engine's modal questions and notices as Qt message boxes.
#pragma once

#include "core/Host.h"

class QWidget;

namespace kuzo::ui {

// Shows the message over the parent, its text always as plain text, and returns the button that
// was pressed. Esc or closing the box answers as EscapeAnswer says.
Answer ShowMessageBox(QWidget* parent, const Message& message);

} // namespace kuzo::ui
