/*
 * Builds obb and payload contents as byte vectors in memory, touching no file. ObbHolding fills in
 * an ObbFields and hands it to MakeObb, which appends the fields in file order, then the payload
 * and the trailing bytes. WadBytes lays a signature over the start of PatternBytes.
 * AndroidObbImage stands apart: it writes another layout, with a footer at the end instead of a
 * header.
 */
#include "tests/support/ObbFiles.h"

#include <algorithm>

namespace kuzo::test {

namespace {

// Least significant byte first, whatever the host's order: 0x01020304 is stored as 04 03 02 01.
void PutField(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

Bytes MakeObb(const ObbFields& f) {
    Bytes out;
    // An override of 0 counts as one, since just negative values mean the true length.
    const auto nameLen =
        static_cast<std::uint32_t>(f.nameLenOverride >= 0 ? f.nameLenOverride : f.name.size());
    PutField(out, f.leading);
    PutField(out, f.entryCount);
    PutField(out, nameLen);
    out.insert(out.end(), f.name.begin(), f.name.end());
    // The 24 is the six 32-bit fields of the header; with the default name of 16 characters the
    // length is 40.
    PutField(out, static_cast<std::uint32_t>(f.headerLenOverride >= 0 ? f.headerLenOverride
                                                                      : 24 + f.name.size()));
    PutField(out, static_cast<std::uint32_t>(f.dataLenOverride >= 0 ? f.dataLenOverride
                                                                    : f.payload.size()));
    PutField(out, f.endMarker);
    out.insert(out.end(), f.payload.begin(), f.payload.end());
    out.insert(out.end(), f.trailing.begin(), f.trailing.end());
    return out;
}

Bytes ObbHolding(const Bytes& payload, const std::string& storedName) {
    ObbFields fields;
    fields.name = storedName;
    fields.payload = payload;
    return MakeObb(fields);
}

Bytes PatternBytes(std::size_t size, std::uint8_t seed) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) {
        // i * 31 alone repeats every 256 bytes; i >> 8 moves each block on by one, so with seed 7
        // byte 0 is 7 and byte 256 is 8.
        out[i] = static_cast<std::uint8_t>(seed + i * 31 + (i >> 8));
    }
    return out;
}

Bytes WadBytes(std::size_t size) {
    Bytes out = PatternBytes(size);
    const Bytes signature{0x34, 0x12, 0x02, 0x02, 0x42, 0x02};
    // A size below six keeps just the start of the signature.
    std::copy_n(signature.begin(), std::min(size, signature.size()), out.begin());
    return out;
}

Bytes AndroidObbImage(const std::string& packageName, std::uint32_t versionCode) {
    Bytes image(512);
    const std::string start = "\xEB\x3C\x90mkfs.fat";
    std::copy(start.begin(), start.end(), image.begin());
    image[510] = 0x55;
    image[511] = 0xAA;
    const auto put = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            image.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    };
    put(1); // the footer's version
    put(versionCode);
    put(0);                       // flags
    image.insert(image.end(), 8, 0); // salt
    put(static_cast<std::uint32_t>(packageName.size()));
    image.insert(image.end(), packageName.begin(), packageName.end());
    // The footer's length up to here: four integers and eight salt bytes make 24, then the name.
    put(static_cast<std::uint32_t>(24 + packageName.size()));
    put(0x01059983);
    return image;
}

} // namespace kuzo::test
