/*
 * Builds UTF-16 text from bytes, a message line by line through DisplayLine.
 */
#include "ui/win32/DisplayText.h"

#include "core/Text.h"
#include "core/WideNames.h"

namespace kuzo::ui::win32 {

std::wstring DisplayLine(std::string_view bytes) {
    return Utf16Of(ShownLine(bytes));
}

std::wstring DisplayMessage(std::string_view bytes) {
    const std::vector<std::string> lines = MessageLines(bytes);
    // front() needs MessageLines to give at least one line, even for empty bytes.
    std::wstring shown = DisplayLine(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        shown += L"\r\n" + DisplayLine(lines[i]);
    }
    return shown;
}

} // namespace kuzo::ui::win32
