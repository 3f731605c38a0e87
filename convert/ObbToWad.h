// The extraction: writes the WAD embedded in the mode-0 obb next to it under its stored name, and
// the batch scripts beside it when the data carries the WAD signature.
#pragma once

#include "convert/Outcome.h"
#include "core/ConversionState.h"
#include "core/Host.h"
#include "formats/ObbLayout.h"

#include <vector>

namespace kuzo {

Outcome ObbToWad(ConversionState& state, Host& host);

// The outputs of an extraction: the WAD, and with scripts its two batch scripts.
std::vector<PlannedOutput> PlannedExtraction(const ObbHeader& header, bool withScripts);

} // namespace kuzo
