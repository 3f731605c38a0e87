// Text on its way to the terminal. Names are the file system's bytes and reach the terminal as
// they are, except for the bytes that a terminal would act on instead of showing.
#pragma once

#include <string>
#include <string_view>

namespace kuzo::cli {

// The text with each control byte (0 to 31, and 127) replaced by its Unicode control picture, each
// C1 control (in UTF-8, or as a byte 0x80 to 0x9F that is not part of UTF-8) and each format
// character, such as a bidirectional control or U+200B, shown as "<U+009B>", and the line and
// paragraph separators shown as the picture of the newline, so that one log line stays one line,
// no name can start an escape sequence, and none can reorder the text after it or hide in it.
std::string ForTerminal(std::string_view text);

} // namespace kuzo::cli
