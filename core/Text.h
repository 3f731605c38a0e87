// Byte-string helpers shared by the engine and the front ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kuzo {

// Upper-cases the ASCII letters a to z and leaves every other byte as it is.
std::string ToUpperAscii(std::string_view text);

// The lines of a message box's text, which the engine separates by CR LF.
std::vector<std::string> MessageLines(std::string_view text);

// The Unicode control picture that stands for a control byte (0 to 31, and 127) on screen, so that
// a log entry stays one line and a stored name cannot send control sequences; 0 for other bytes.
constexpr char32_t ControlPicture(unsigned char byte) {
    if (byte < 0x20) {
        return U'\u2400' + byte;
    }
    return byte == 0x7F ? U'\u2421' : 0;
}

// The first character of a byte text as a front end shows it: a well-formed UTF-8 sequence (no
// overlong forms, no surrogates, nothing above U+10FFFF) as its code point, any other byte as its
// Latin-1 character, so that every byte string can be shown and no byte is lost.
struct ShownChar {
    char32_t code = 0;
    std::size_t bytes = 0; // how many bytes of the text it takes
};
ShownChar FirstShownChar(std::string_view bytes);

// The bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069),
// which could reorder or hide what follows them in a line, and the direction marks (U+200E,
// U+200F, U+061C), which move the characters beside them: "abc<U+202E>daw.exe" shows as
// "abcexe.wad".
bool IsBidirectionalControl(char32_t code);

// The characters that a terminal or a text layout acts on and that have no picture: the C1
// controls (U+0080 to U+009F) and the bidirectional controls.
bool IsHiddenControl(char32_t code);

// How such a character is shown instead: "<U+202E>".
std::string HiddenControlTag(char32_t code);

// A byte text as a window shows it, as one line: each character as FirstShownChar reads it, a
// control byte as its picture, a hidden control as its tag, and the line and paragraph separators
// (U+2028, U+2029), at which text layouts break lines, as the picture of the newline.
std::u32string ShownLine(std::string_view bytes);

} // namespace kuzo
