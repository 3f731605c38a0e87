/*
 * Joins the lines of a report's text into one, splitting only at CRLF pairs.
 */
#include "ui/FailureLine.h"

namespace kuzo::ui {

std::string FailureLine(const Message& report) {
    std::string line;
    const std::string& text = report.text;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find("\r\n", start);
        // On the last line end is npos, and substr cuts the huge count to what is left.
        line += text.substr(start, end - start);
        if (end == std::string::npos) {
            return line;
        }
        line += ": ";
        start = end + 2;
    }
}

} // namespace kuzo::ui
