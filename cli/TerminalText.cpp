#include "cli/TerminalText.h"

#include "core/Text.h"

namespace kuzo::cli {

namespace {

constexpr char32_t ReplacementCharacter = U'\uFFFD';

// The control pictures and U+FFFD all lie between U+0800 and U+FFFF: three bytes each in UTF-8.
void AppendUtf8(std::string& out, char32_t c) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
}

bool IsC1ControlInUtf8(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

} // namespace

std::string ForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const char32_t picture = ControlPicture(static_cast<unsigned char>(text[i]))) {
            AppendUtf8(out, picture);
        } else if (IsC1ControlInUtf8(text, i)) {
            AppendUtf8(out, ReplacementCharacter);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace kuzo::cli
