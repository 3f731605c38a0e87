// Obb and WAD contents for tests, made in memory: sound ones as the build writes them, and hostile
// ones with any field changed.
#pragma once

#include "tests/support/TempDir.h"

#include <cstdint>
#include <string>

namespace kuzo::test {

// The bytes of an obb with the given fields; nothing is checked, so hostile headers can be made.
struct ObbFields {
    std::uint32_t leading = 1;
    std::uint32_t entryCount = 1;
    std::string name = "DATA_ANDROID.WAD";
    std::int64_t nameLenOverride = -1;   // -1: the name's length
    std::int64_t headerLenOverride = -1; // -1: 24 + the name's length
    std::int64_t dataLenOverride = -1;   // -1: the payload's length
    std::uint32_t endMarker = 0xFFFFFFFF;
    Bytes payload{};
    Bytes trailing{}; // bytes after the payload
};
Bytes MakeObb(const ObbFields& fields);
// A sound obb that holds the payload under the stored name, as the build writes it.
Bytes ObbHolding(const Bytes& payload, const std::string& storedName = "DATA_ANDROID.WAD");
// A WAD-like payload: the signature, then a counting pattern, `size` bytes in all.
Bytes WadBytes(std::size_t size);
// A counting pattern without the signature.
Bytes PatternBytes(std::size_t size, std::uint8_t seed = 7);
// An obb as Android's own obb tools make it: a FAT image (here its boot sector alone), then the
// footer that names the package and its version code.
Bytes AndroidObbImage(const std::string& packageName, std::uint32_t versionCode);

} // namespace kuzo::test
