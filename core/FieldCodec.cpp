/*
 * Converts header numbers between 32-bit values and four little-endian bytes, independently of the
 * machine's own byte order.
 */
#include "core/FieldCodec.h"

#include <cstdio>

namespace kuzo {

std::uint32_t ConvToVal(std::uint8_t ToVal0, std::uint8_t ToVal1, std::uint8_t ToVal2,
                        std::uint8_t ToVal3) {
    // Each byte is widened before its shift, so a high byte of 0x80 or more cannot run into the
    // sign bit of an int.
    return std::uint32_t{ToVal0} | std::uint32_t{ToVal1} << 8 | std::uint32_t{ToVal2} << 16 |
           std::uint32_t{ToVal3} << 24;
}

std::string HexDump(std::uint8_t ToVal0, std::uint8_t ToVal1, std::uint8_t ToVal2,
                    std::uint8_t ToVal3) {
    // Four digit pairs, three spaces and the terminator make exactly 12.
    char dump[12];
    std::snprintf(dump, sizeof dump, "%02X %02X %02X %02X", ToVal3, ToVal2, ToVal1, ToVal0);
    return dump;
}

std::array<std::uint8_t, 4> ConvToBin(std::uint32_t ToBinSrc) {
    std::array<std::uint8_t, 4> BinBytes{};
    for (std::uint8_t& byte : BinBytes) {
        // The lowest byte comes off first: 305 gives 49, then 1, 0, 0.
        byte = static_cast<std::uint8_t>(ToBinSrc % 256);
        ToBinSrc /= 256;
    }
    return BinBytes;
}

} // namespace kuzo
