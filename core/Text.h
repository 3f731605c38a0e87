// Byte-string helpers shared by the engine and the front ends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kuzo {

// Upper-cases the ASCII letters a to z and leaves every other byte as it is.
std::string ToUpperAscii(std::string_view text);
// Lower-cases the ASCII letters A to Z alone, in the same way.
std::string ToLowerAscii(std::string_view text);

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

// The format characters (Unicode category Cf), which a text layout draws as nothing: among them
// the bidirectional embeddings, overrides and isolates (U+202A to U+202E, U+2066 to U+2069), which
// could reorder or hide what follows them in a line, the direction marks (U+200E, U+200F, U+061C),
// which move the characters beside them ("abc<U+202E>daw.exe" shows as "abcexe.wad"), and the
// zero-width characters (U+200B to U+200D, U+2060, U+FEFF), which let "<U+200B>x.WAD" pass for
// "x.WAD".
bool IsFormatCharacter(char32_t code);

// The line and paragraph separators (U+2028, U+2029), at which text layouts break lines.
bool IsLineSeparator(char32_t code);

// What every front end shows in place of the character that begins the bytes (first, as
// FirstShownChar read it), so that a log line stays one line, sends nothing to a terminal and
// hides no character: a control byte's picture; a tag such as "<U+202E>" for a C1 control
// (U+0080 to U+009F), which a terminal may act on, and for a format character; the picture of the
// newline for a line separator. Empty for a character that is shown as itself.
std::u32string StandInFor(std::string_view bytes, const ShownChar& first);

// A byte text as a window shows it, as one line: each character as FirstShownChar reads it, or
// its stand-in.
std::u32string ShownLine(std::string_view bytes);

} // namespace kuzo
