// What a double-click on a log line does: nothing for an empty line, the browser for a web address,
// and a box with the whole line for any other.
#pragma once

#include "core/Host.h"

#include <string>

namespace kuzo::ui {

enum class LineAction { Nothing, OpenLink, ShowLine };

// Only "http://" in exactly these letters counts as an address.
LineAction ActionForLine(const std::string& line);

// The box that shows a line whole: OK, no icon, the program's title.
Message LineBox(const std::string& line);

} // namespace kuzo::ui
