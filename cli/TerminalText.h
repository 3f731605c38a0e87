// Text on its way to the terminal. Names are the file system's bytes and reach the terminal as
// they are, except for the bytes that a terminal would act on instead of showing.
#pragma once

#include <string>
#include <string_view>

namespace kuzo::cli {

// The text with each control byte (0 to 31, and 127) replaced by its Unicode control picture, and
// each C1 control in UTF-8 (U+0080 to U+009F, which terminals act on too and which has no picture)
// by U+FFFD, so that one log line stays one line and no name can start an escape sequence.
std::string ForTerminal(std::string_view text);

} // namespace kuzo::cli
