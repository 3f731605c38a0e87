#include "ui/DisplayText.h"

#include "core/Text.h"

#include <QStringList>

namespace kuzo::ui {

namespace {

// The length of the well-formed UTF-8 sequence that begins the bytes, 0 when there is none: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < secondLow || at(1) > secondHigh) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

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
        const auto first = static_cast<unsigned char>(bytes.front());
        const std::size_t sequence = first >= 0x80 ? Utf8SequenceLength(bytes) : 0;
        if (const char32_t picture = ControlPicture(first)) {
            shown += QChar(static_cast<char16_t>(picture));
        } else if (sequence > 0) {
            const QString character =
                QString::fromUtf8(bytes.data(), static_cast<qsizetype>(sequence));
            shown += BreaksLine(character.front().unicode()) ? QChar(u'\u2424') : character;
        } else {
            shown += QChar(first); // Latin-1: the byte is the code point
        }
        bytes.remove_prefix(sequence > 0 ? sequence : 1);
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
