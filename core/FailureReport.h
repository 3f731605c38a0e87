// The single failure report of a click: whatever fails inside the work ends it at once and is shown
// in one box; the program is idle and usable again afterwards.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <functional>

namespace kuzo {

inline constexpr char FailureTitle[] = "Something went wrong!";

// Runs the work; a failure other than the dialog's cancel sets the normal pointer, closes both
// slots and shows "Error #<number> on <source>" CR LF "<description>". It writes no log line,
// removes no file and leaves the current directory where the failure left it.
void RunReportingFailures(ConversionState& state, Host& host, const std::function<void()>& work);

} // namespace kuzo
