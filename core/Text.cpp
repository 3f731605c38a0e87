#include "core/Text.h"

#include <cstdio>

namespace kuzo {

std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::vector<std::string> MessageLines(std::string_view text) {
    std::vector<std::string> lines;
    for (;;) {
        const std::size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return lines;
        }
        text.remove_prefix(end + 2);
    }
}

namespace {

// The length of the well-formed UTF-8 sequence that begins the bytes, 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < secondLow || at(1) > secondHigh) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

ShownChar FirstShownChar(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    const std::size_t length = lead >= 0x80 ? Utf8SequenceLength(bytes) : 0;
    if (length == 0) {
        return {lead, 1};
    }
    // The lead byte keeps 7 - length bits, each continuation byte 6.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        code = code << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    return {code, length};
}

bool IsBidirectionalControl(char32_t code) {
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
           code == 0x200E || code == 0x200F || code == 0x061C;
}

bool IsHiddenControl(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || IsBidirectionalControl(code);
}

std::string HiddenControlTag(char32_t code) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "<U+%04X>", static_cast<unsigned>(code));
    return tag;
}

std::u32string ShownLine(std::string_view bytes) {
    std::u32string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const ShownChar next = FirstShownChar(bytes);
        if (const char32_t picture = ControlPicture(static_cast<unsigned char>(bytes.front()))) {
            shown += picture;
        } else if (IsHiddenControl(next.code)) {
            const std::string tag = HiddenControlTag(next.code);
            shown.append(tag.begin(), tag.end());
        } else if (next.code == U'\u2028' || next.code == U'\u2029') {
            shown += U'\u2424';
        } else {
            shown += next.code;
        }
        bytes.remove_prefix(next.bytes);
    }
    return shown;
}

} // namespace kuzo
