/*
 * Builds UTF-16 text one code at a time, a message line by line through DisplayLine.
 */
#include "ui/win32/Win32DisplayText.h"

#include "core/Text.h"

namespace kuzo::ui::win32 {

std::wstring DisplayLine(std::string_view bytes) {
    std::wstring shown;
    shown.reserve(bytes.size());
    for (char32_t code : ShownLine(bytes)) {
        if (code < 0x10000) {
            shown += static_cast<wchar_t>(code);
        } else {
            // A code above 0xFFFF becomes a surrogate pair: 0x1F600 leaves 0xF600, whose upper
            // bits give 0xD83D and lower ten 0xDE00.
            code -= 0x10000;
            shown += static_cast<wchar_t>(0xD800 + (code >> 10));
            shown += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        }
    }
    return shown;
}

std::wstring DisplayMessage(std::string_view bytes) {
    const std::vector<std::string> lines = MessageLines(bytes);
    // Needs at least one line from MessageLines.
    std::wstring shown = DisplayLine(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        shown += L"\r\n" + DisplayLine(lines[i]);
    }
    return shown;
}

} // namespace kuzo::ui::win32
