#include "cli/TerminalText.h"

#include "core/Text.h"

namespace kuzo::cli {

namespace {

// The control pictures lie between U+0800 and U+FFFF: three bytes each in UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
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
        if (const char32_t picture = ControlPicture(static_cast<unsigned char>(text.front()))) {
            AppendUtf8(out, picture);
        } else if (IsHiddenControl(next.code)) {
            out += HiddenControlTag(next.code);
        } else {
            // Other bytes that are not UTF-8 pass as they are: a terminal shows them as a
            // replacement character and acts on none of them.
            out.append(text.substr(0, next.bytes));
        }
        text.remove_prefix(next.bytes);
    }
    return out;
}

} // namespace kuzo::cli
