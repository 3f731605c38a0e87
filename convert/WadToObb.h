// The build: wraps the mode-1 source in an obb container named after its edition, next to it.
#pragma once

#include "convert/ConversionState.h"
#include "convert/Outcome.h"
#include "core/Host.h"
#include "files/FileSystem.h"

#include <cstdint>
#include <string>

namespace kuzo {

// The largest source: room is left for the 24 fixed header bytes and a 255-byte name, so that no
// obb is larger than the 4294967295 bytes that the extraction accepts.
inline constexpr std::int64_t MaxWadSize = 4294967295LL - 255 - 24;

Outcome WadToObb(ConversionState& state, Host& host);

// The build's first two steps, which the check of a WAD runs too. The checks that come before
// anything is opened: false, with the reason logged, for a source that cannot be built.
bool WadSourceIsUsable(const std::string& path, const FileProbe& probe, Host& host);
// Reads the first bytes of the source, without moving its position, and logs the signature line;
// whether the source is a WAD.
bool ReadWadSignature(FileSlot& source, std::int64_t size, Host& host);

} // namespace kuzo
