/*
 * Tests the size first, so that data shorter than the signature is not indexed.
 */
#include "formats/WadSignature.h"

namespace kuzo {

bool WadSignature(std::span<const std::uint8_t> data) {
    return data.size() >= 6 && data[0] == 0x34 && data[1] == 0x12 && data[2] == 0x02 &&
           data[3] == 0x02 && (data[4] == 0x40 || data[4] == 0x42) && data[5] == 0x02;
}

} // namespace kuzo
