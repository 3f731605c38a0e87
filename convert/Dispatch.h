// One click of a conversion button, after its settings: choose the source, clear the log, run the
// conversion of the mode, and report any failure once.
#pragma once

#include "convert/ConversionState.h"
#include "convert/Outcome.h"
#include "core/Host.h"

#include <functional>
#include <string>

namespace kuzo {

// chooseSource stores the user's choice in the state of the mode, or returns false when the user
// chose nothing: the click then ends with the log and the selection untouched. A failure of the
// choice itself is reported like one of the conversion.
Outcome RunConversionClick(ConversionState& state, Host& host, ConvMode mode,
                           const std::function<bool()>& chooseSource);

// The conversion that a file's name calls for when no button chose it (a file given to a program,
// dropped on the window, or checked): extraction for a name that ends in ".obb" in any letter case,
// the build for any other.
ConvMode ModeForName(const std::string& name);

} // namespace kuzo
