// The first phase of an extraction: checks that the chosen obb can be a container at all, then
// reads and checks its header field by field, logging every value and the cleaning of the stored
// name.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"
#include "formats/ObbLayout.h"

#include <optional>

namespace kuzo {

// On success the source is open on the obb at the first payload byte and the pointer is busy. A
// source that fails a check has been logged and ended; then the result is empty.
std::optional<ObbHeader> CheckObbHeader(ConversionState& state, Host& host);

} // namespace kuzo
