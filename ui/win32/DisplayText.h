// How the Win32 window shows the engine's byte texts: as UTF-16, by the rule that every view
// shares (ShownLine), so that a stored name shows the same here as in the Qt window.
#pragma once

#include <string>
#include <string_view>

namespace kuzo::ui::win32 {

// One log line: never more than one line on screen, whatever bytes it holds.
std::wstring DisplayLine(std::string_view bytes);

// A message box text: each CR LF pair breaks the line, everything else is shown as DisplayLine.
std::wstring DisplayMessage(std::string_view bytes);

} // namespace kuzo::ui::win32
