#include "ui/DisplayText.h"

#include "core/Text.h"

#include <QStringList>

namespace kuzo::ui {

namespace {

// Qt lays out the Unicode line and paragraph separators as line breaks, so they get the picture of
// the newline as well.
bool BreaksLine(char32_t character) {
    return character == U'\u2028' || character == U'\u2029';
}

} // namespace

QString DisplayLine(std::string_view bytes) {
    QString shown;
    shown.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        const ShownChar next = FirstShownChar(bytes);
        if (const char32_t picture = ControlPicture(static_cast<unsigned char>(bytes.front()))) {
            shown += QChar(static_cast<char16_t>(picture));
        } else if (IsHiddenControl(next.code)) {
            shown += QString::fromLatin1(HiddenControlTag(next.code));
        } else if (BreaksLine(next.code)) {
            shown += QChar(u'\u2424');
        } else {
            shown += QString::fromUcs4(&next.code, 1);
        }
        bytes.remove_prefix(next.bytes);
    }
    return shown;
}

QString DisplayMessage(std::string_view bytes) {
    QStringList lines;
    for (const std::string& line : MessageLines(bytes)) {
        lines << DisplayLine(line);
    }
    return lines.join(u'\n');
}

} // namespace kuzo::ui
