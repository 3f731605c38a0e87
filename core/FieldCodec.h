// The obb header's numbers: unsigned 32-bit fields stored in four bytes, least significant first.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kuzo {

// The value of the four bytes in file order.
std::uint32_t ConvToVal(std::uint8_t ToVal0, std::uint8_t ToVal1, std::uint8_t ToVal2,
                        std::uint8_t ToVal3);

// The four bytes most significant first, two upper-case hex digits each: "AB 00 00 0A".
std::string HexDump(std::uint8_t ToVal0, std::uint8_t ToVal1, std::uint8_t ToVal2,
                    std::uint8_t ToVal3);

// The field's bytes, index 0 least significant, ready to be written in index order.
std::array<std::uint8_t, 4> ConvToBin(std::uint32_t ToBinSrc);

} // namespace kuzo
