// The extraction: writes the WAD embedded in the mode-0 obb next to it under its stored name, and
// the batch scripts beside it when the data carries the WAD signature.
#pragma once

#include "convert/Outcome.h"
#include "core/ConversionState.h"
#include "core/Host.h"

namespace kuzo {

Outcome ObbToWad(ConversionState& state, Host& host);

} // namespace kuzo
