// The first phase of an extraction: checks that the chosen obb can be a container at all, then
// reads and checks its header field by field, logging every value, and cleans the stored name.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"
#include "formats/ObbLayout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo {

struct OpenedObb {
    ObbHeader header;
    std::int64_t size = 0; // the obb's length in bytes
};

// On success handle 1 is open on the obb at the first payload byte and the pointer is busy. A
// source that fails a check has been logged and ended; then the result is empty.
std::optional<OpenedObb> ReadObbHeader(ConversionState& state, Host& host);

// Replaces the bytes that a file name cannot hold with "_", logging each replacement, then logs
// the stored name when it changed and the cleaned name.
std::string CleanStoredName(const std::string& raw, Host& host);

} // namespace kuzo
