// One click of a conversion button, after its settings: choose the source, clear the log, run the
// conversion of the mode, and report any failure once.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <functional>

namespace kuzo {

// chooseSource stores the user's choice in the state of the mode; a cancel throws a Failure with
// CancelFailureNumber, which ends the click silently with the log and selection untouched.
void RunConversionClick(ConversionState& state, Host& host, ConvMode mode,
                        const std::function<void()>& chooseSource);

} // namespace kuzo
