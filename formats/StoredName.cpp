#include "formats/StoredName.h"

#include "core/Paths.h"
#include "formats/StringConcat.h"

namespace kuzo {

namespace {

// Bytes that a file name cannot hold, anywhere in it, besides the control bytes.
bool IsReservedInNames(std::uint8_t b) {
    switch (b) {
    case '"':
    case '*':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '\\':
    case '|':
        return true;
    default:
        return false;
    }
}

bool IsDisallowed(std::uint8_t b, std::size_t position, std::size_t length) {
    const bool first = position == 0;
    const bool last = position + 1 == length;
    return b < 32 || IsReservedInNames(b) || (b == '.' && last) || (b == ' ' && (first || last));
}

} // namespace

CleanedName CleanStoredName(const std::string& raw) {
    CleanedName cleaned;
    StringConcat cleanBuilder;
    cleanBuilder.lngAllocSize = static_cast<std::int32_t>(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(raw[i]);
        if (IsDisallowed(b, i, raw.size())) {
            cleaned.replaced.push_back(b);
            cleanBuilder.Add("_");
        } else {
            cleanBuilder.Add(std::string(1, raw[i]));
        }
    }
    cleaned.name = cleanBuilder.GetStr();
    // A name that the system takes for a device (NUL on Windows) would send the WAD there; with
    // its first byte replaced it is an ordinary name of the same length.
    if (IsReservedDeviceName(cleaned.name)) {
        cleaned.replaced.insert(cleaned.replaced.begin(), static_cast<std::uint8_t>(raw[0]));
        cleaned.name[0] = '_';
    }
    return cleaned;
}

} // namespace kuzo
