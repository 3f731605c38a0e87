// Byte-string helpers shared by the engine and the front ends.
#pragma once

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

} // namespace kuzo
