// The build: wraps the mode-1 source in an obb container named after its edition, next to it.
#pragma once

#include "convert/Outcome.h"
#include "core/ConversionState.h"
#include "core/Host.h"

#include <cstdint>

namespace kuzo {

// The largest source: room is left for the 24 fixed header bytes and a 255-byte name, so that no
// obb is larger than the 4294967295 bytes that the extraction accepts.
inline constexpr std::int64_t MaxWadSize = 4294967295LL - 255 - 24;

Outcome WadToObb(ConversionState& state, Host& host);

} // namespace kuzo
