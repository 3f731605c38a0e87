// The engine's modal questions and notices as Qt message boxes.
#pragma once

#include "core/Host.h"

class QWidget;

namespace kuzo::ui {

// Shows the message over the parent, its text always as plain text, and returns the button that
// was pressed. Closing the box answers Cancel where it has a Cancel button, else No where it has a
// No button, else OK.
Answer ShowMessageBox(QWidget* parent, const Message& message);

} // namespace kuzo::ui
