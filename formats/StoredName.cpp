#include "formats/StoredName.h"

#include "core/Paths.h"
#include "core/Text.h"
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

// A leading dot would hide the WAD and its scripts on Linux; a trailing dot or a space at either
// end is dropped or mangled by Windows.
bool IsDisallowed(std::uint8_t b, std::size_t position, std::size_t length) {
    const bool first = position == 0;
    const bool last = position + 1 == length;
    return b < 32 || IsReservedInNames(b) || (b == '.' && (first || last)) ||
           (b == ' ' && (first || last));
}

// How many bytes from the position a format character or a line separator takes, in UTF-8; 0 for
// none. No file manager or dialog shows such a character, yet it may reorder what they show of the
// name or hide in it. Bytes that are no UTF-8 are read in the ANSI code page on Windows.
std::size_t HiddenCharacterBytes(const std::string& raw, std::size_t position) {
    const ShownChar next = FirstShownChar(std::string_view(raw).substr(position));
    const bool hidden = IsFormatCharacter(next.code) || IsLineSeparator(next.code);
    return next.bytes > 1 && hidden ? next.bytes : 0;
}

// The device's name as Windows reads it out of the file name: what stands before the first dot,
// without the spaces that end it.
std::string DeviceOf(const std::string& name) {
    std::string device = name.substr(0, name.find('.'));
    device.erase(device.find_last_not_of(' ') + 1);
    return ToUpperAscii(device);
}

} // namespace

CleanedName CleanStoredName(const std::string& raw) {
    CleanedName cleaned;
    StringConcat cleanBuilder;
    cleanBuilder.lngAllocSize = static_cast<std::int32_t>(raw.size());
    std::size_t hiddenEnd = 0; // where the hidden character that covers the byte ends
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(raw[i]);
        if (i >= hiddenEnd) {
            hiddenEnd = i + HiddenCharacterBytes(raw, i);
        }
        if (i < hiddenEnd || IsDisallowed(b, i, raw.size())) {
            cleaned.replaced.push_back(b);
            cleanBuilder.Add("_");
        } else {
            cleanBuilder.Add(std::string(1, raw[i]));
        }
    }
    cleaned.name = cleanBuilder.GetStr();
    // A name that the system takes for a device (NUL on Windows) would send the WAD there; with
    // its first byte replaced it is an ordinary name of the same length. That byte was allowed,
    // or the name would not be a device's, so it is the first replaced byte in the name's order.
    if (IsReservedDeviceName(cleaned.name)) {
        cleaned.reservedDevice = DeviceOf(cleaned.name);
        cleaned.replaced.insert(cleaned.replaced.begin(), static_cast<std::uint8_t>(raw[0]));
        cleaned.name[0] = '_';
    }
    return cleaned;
}

} // namespace kuzo
