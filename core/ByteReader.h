// Bytes read in order from wherever they are kept: the obb layout reads its header through this,
// and the file layer's open files provide it, so that the formats stand on bytes, not on files.
#pragma once

#include <cstdint>
#include <span>

namespace kuzo {

class ByteReader {
public:
    virtual ~ByteReader() = default;

    // Reads the next bytes.size() bytes, or what is left of them, and fills the rest with zero
    // bytes; a failure to read is a Failure.
    virtual void ReadOrZero(std::span<std::uint8_t> bytes) = 0;
};

} // namespace kuzo
