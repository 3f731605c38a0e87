// The single failure report of a click: whatever fails inside the work ends it at once and is shown
// in one box; the program is idle and usable again afterwards.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <functional>

namespace kuzo {

inline constexpr char FailureTitle[] = "Something went wrong!";

// Runs the work and returns true when it ran to its end. A failure sets the normal pointer, closes
// both slots, shows "Error #<number> on <source>" CR LF "<description>" and returns false. It
// writes no log line and leaves the current directory where the failure left it.
bool RunReportingFailures(ConversionState& state, Host& host, const std::function<void()>& work);

} // namespace kuzo
