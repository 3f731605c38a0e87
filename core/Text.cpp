#include "core/Text.h"

#include <cstdio>

namespace kuzo {

// The plain range test asks no locale, so the bytes of a UTF-8 sequence pass through unharmed.
std::string ToUpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

std::string ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Gives at least one line: an empty text yields one empty line, and "a\r\n" yields "a" and an
// empty one. A lone CR or LF does not split.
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
    // Plain char may be signed, and 0xC3 would then compare as a negative number. The bytes must
    // not be empty, since the lead is read unchecked.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would give a surrogate.
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // The same for four bytes: 0xF0 needs 0x90 or more to get past U+FFFF, and 0xF4 at most
        // 0x8F to stay within U+10FFFF.
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so that a sequence cut off by the end of the text is never read
    // beyond it.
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

// The bytes must not be empty. The result takes at least one byte, which is what lets the callers'
// loops end.
ShownChar FirstShownChar(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes.front());
    const std::size_t length = lead >= 0x80 ? Utf8SequenceLength(bytes) : 0;
    if (length == 0) {
        return {lead, 1};
    }
    // The lead byte keeps 7 - length bits, each continuation byte 6.
    char32_t code = lead & (0x7F >> length);
    // For C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives U+00E9.
    for (std::size_t i = 1; i < length; ++i) {
        code = code << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    }
    return {code, length};
}

bool IsFormatCharacter(char32_t code) {
    // Category Cf of Unicode 15, in ranges.
    static constexpr struct {
        char32_t first;
        char32_t last;
    } Ranges[] = {{0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
                  {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
                  {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
                  {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
                  {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
                  {0xE0020, 0xE007F}};
    for (const auto& range : Ranges) {
        if (code >= range.first && code <= range.last) {
            return true;
        }
    }
    return false;
}

bool IsLineSeparator(char32_t code) {
    return code == 0x2028 || code == 0x2029;
}

namespace {

// The characters that have no picture and that a terminal acts on or a text layout hides.
bool IsHiddenControl(char32_t code) {
    return (code >= 0x80 && code <= 0x9F) || IsFormatCharacter(code);
}

// Four digits at least, more where needed: "<U+0085>", "<U+E0001>". The longest code of the ranges
// fits the buffer.
std::u32string HiddenControlTag(char32_t code) {
    char tag[16];
    const int length = std::snprintf(tag, sizeof tag, "<U+%04X>", static_cast<unsigned>(code));
    return {tag, tag + length};
}

} // namespace

// The bytes must not be empty. A stray byte 0x85 arrives here as code U+0085 and gets the same tag
// as the well-formed C2 85.
std::u32string StandInFor(std::string_view bytes, const ShownChar& first) {
    if (const char32_t picture = ControlPicture(static_cast<unsigned char>(bytes.front()))) {
        return {picture};
    }
    if (IsHiddenControl(first.code)) {
        return HiddenControlTag(first.code);
    }
    if (IsLineSeparator(first.code)) {
        return {U'\u2424'};
    }
    return {};
}

std::u32string ShownLine(std::string_view bytes) {
    std::u32string shown;
    // Only a first guess: a tag can be longer than the bytes it stands for, and the string then
    // grows.
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const ShownChar next = FirstShownChar(bytes);
        const std::u32string standIn = StandInFor(bytes, next);
        if (standIn.empty()) {
            shown += next.code;
        } else {
            shown += standIn;
        }
        bytes.remove_prefix(next.bytes);
    }
    return shown;
}

} // namespace kuzo
