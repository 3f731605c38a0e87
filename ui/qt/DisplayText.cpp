/*
 * Turns the engine's byte texts into QStrings: ShownLine and MessageLines decide what appears and
 * where lines break, and the joining newlines are added last.
 */
#include "ui/qt/DisplayText.h"

#include "core/Text.h"

#include <QStringList>

namespace kuzo::ui {

QString DisplayLine(std::string_view bytes) {
    const std::u32string shown = ShownLine(bytes);
    return QString::fromUcs4(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString DisplayMessage(std::string_view bytes) {
    QStringList lines;
    for (const std::string& line : MessageLines(bytes)) {
        lines << DisplayLine(line);
    }
    return lines.join(u'\n');
}

} // namespace kuzo::ui
