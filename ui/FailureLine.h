// The log line that a failure's report leaves behind in the window once its box is closed, so
// that the log says how the conversion ended after the box has gone.
#pragma once

#include "core/Host.h"

#include <string>

namespace kuzo::ui {

// The report's text on one line, "Error #<number> on <source>: <description>": the box's lines
// joined by ": ".
std::string FailureLine(const Message& report);

} // namespace kuzo::ui
