// The obb container: six unsigned 32-bit little-endian fields around one stored file name, then
// the embedded WAD, byte for byte.
//
//   offset   width  field
//   0        4      Leading      always 1
//   4        4      EntryCount   always 1 (one embedded file)
//   8        4      FNameLen     n, 1 to 255
//   12       n      FName        the WAD's file name, one byte per character, no terminator
//   12 + n   4      HeaderLen    24 + n
//   16 + n   4      DataLen      length of the embedded WAD
//   20 + n   4      EndMarker    FF FF FF FF
//   24 + n   DataLen              the WAD
#pragma once

#include "core/ByteReader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kuzo {

inline constexpr std::uint32_t ObbLeading = 1;
inline constexpr std::uint32_t ObbEntryCount = 1;
inline constexpr std::uint32_t ObbMaxNameLength = 255;
inline constexpr std::uint32_t ObbFixedHeaderBytes = 24;
inline constexpr std::uint32_t ObbEndMarker = 0xFFFFFFFF;
// A one-byte name and an empty payload.
inline constexpr std::int64_t ObbMinSize = ObbFixedHeaderBytes + 1;
inline constexpr std::int64_t ObbMaxSize = 0xFFFFFFFF;
// Leading and EntryCount, the fields before the name's length.
inline constexpr std::size_t ObbLeadingFieldsBytes = 8;

struct ObbHeader {
    std::uint32_t Leading = 0;
    std::uint32_t EntryCount = 0;
    std::uint32_t FNameLen = 0;
    std::string FName; // cleaned, so that it can name a file
    std::uint32_t HeaderLen = 0;
    std::uint32_t DataLen = 0;
    std::uint32_t EndMarker = 0;
};

// One field as it is stored, and its value.
struct ObbField {
    std::array<std::uint8_t, 4> bytes{};
    std::uint32_t value = 0;
};

// Reads an obb's header in the order of the layout, one field at a time, so that each field can
// be checked before the next is read. Bytes past the end of the file read as zero: the checks of
// the fields then stop a file that ends inside its header.
class ObbFieldReader {
public:
    explicit ObbFieldReader(ByteReader& obb) : obb_(obb) {}

    ObbField NextField();
    std::string NextName(std::uint32_t length);

private:
    ByteReader& obb_;
};

// The whole header of an obb that holds dataLen bytes under the stored name.
std::string ObbHeaderBytes(const std::string& storedName, std::uint32_t dataLen);

} // namespace kuzo
