// The program's title with its version, and the About text that the log shows at start and on a
// click of About.
#pragma once

#include <string>
#include <vector>

namespace kuzo::ui {

// "Kuzo v.0.0.2": the window's caption once it has loaded.
std::string TitleWithVersion();

// Thirteen lines; the two web addresses among them open in the browser on a double-click.
std::vector<std::string> AboutLines();

} // namespace kuzo::ui
