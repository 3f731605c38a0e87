/*
 * Reads and writes the header in the same field order, with ConvToVal and ConvToBin turning four
 * stored bytes into a number and back. The reader judges no value; that is left to its caller.
 */
#include "formats/ObbLayout.h"

#include "core/FieldCodec.h"

#include <span>

namespace kuzo {

namespace {

void AppendField(std::string& out, std::uint32_t value) {
    for (const std::uint8_t byte : ConvToBin(value)) {
        out += static_cast<char>(byte);
    }
}

} // namespace

ObbField ObbFieldReader::NextField() {
    ObbField field;
    obb_.ReadOrZero(field.bytes);
    const auto& b = field.bytes;
    field.value = ConvToVal(b[0], b[1], b[2], b[3]);
    return field;
}

// The full length is allocated before the read, so the caller compares it with ObbMaxNameLength
// first.
std::string ObbFieldReader::NextName(std::uint32_t length) {
    std::string name(length, '\0');
    obb_.ReadOrZero(std::span(reinterpret_cast<std::uint8_t*>(name.data()), name.size()));
    return name;
}

std::string ObbHeaderBytes(const std::string& storedName, std::uint32_t dataLen) {
    const auto nameLen = static_cast<std::uint32_t>(storedName.size());
    std::string header;
    AppendField(header, ObbLeading);
    AppendField(header, ObbEntryCount);
    AppendField(header, nameLen);
    header += storedName;
    // A 12-byte name gives 36 here.
    AppendField(header, nameLen + ObbFixedHeaderBytes);
    AppendField(header, dataLen);
    AppendField(header, ObbEndMarker);
    return header;
}

} // namespace kuzo
