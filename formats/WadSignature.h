// The WAD signature: the only part of a WAD that Kuzo interprets is its first six bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kuzo {

// Shorter data is never tested and counts as not a WAD.
inline constexpr std::int64_t MinWadLength = 32;
inline constexpr std::size_t WadSignatureBytes = 6;

// 34 12 02 02 then 40 or 42 then 02. Data shorter than six bytes has no signature.
bool WadSignature(std::span<const std::uint8_t> data);

} // namespace kuzo
