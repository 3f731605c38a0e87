#include "cli/TerminalText.h"

#include "core/Text.h"

namespace kuzo::cli {

namespace {

// The stand-ins are ASCII tags and control pictures, which lie between U+0800 and U+FFFF: one
// byte or three in UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

} // namespace

std::string ForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const ShownChar next = FirstShownChar(text);
        const std::u32string standIn = StandInFor(text, next);
        // Other bytes that are not UTF-8 pass as they are: a terminal shows them as a replacement
        // character and acts on none of them.
        if (standIn.empty()) {
            out.append(text.substr(0, next.bytes));
        }
        for (const char32_t c : standIn) {
            AppendUtf8(out, c);
        }
        text.remove_prefix(next.bytes);
    }
    return out;
}

} // namespace kuzo::cli
