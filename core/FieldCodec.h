// The obb header's numbers: unsigned 32-bit fields stored in four bytes, least significant first.
#pragma once

#include "core/Host.h"

#include <array>
#include <cstdint>

namespace kuzo {

// The value of the four bytes in file order. With showHex the bytes are logged most significant
// first as two upper-case hex digits each, for example "AB 00 00 0A".
std::uint32_t ConvToVal(std::uint8_t ToVal0, std::uint8_t ToVal1, std::uint8_t ToVal2,
                        std::uint8_t ToVal3, bool ShowHex, Host& host);

// Fills BinBytes with the value, index 0 least significant, ready to be written in index order.
void ConvToBin(std::uint32_t ToBinSrc, std::array<std::uint8_t, 4>& BinBytes);

} // namespace kuzo
