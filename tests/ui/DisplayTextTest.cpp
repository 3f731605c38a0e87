// Engine byte texts as the window shows them.
#include "ui/qt/DisplayText.h"

#include "tests/support/Expectations.h"
#include "tests/ui/QtPrinters.h"

#include <gtest/gtest.h>

namespace kuzo::ui {

namespace {

// The two expected texts differ in just one row, the one with a CR LF pair.
struct TextRow {
    const char* name;
    std::string bytes;
    QString line;    // as a log line
    QString message; // as a message box text
};

void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiDisplayText : public ::testing::TestWithParam<TextRow> {};

TEST_P(GuiDisplayText, DecodesUtf8ElseLatin1AndShowsControlBytesAsPictures) {
    EXPECT_EQ(DisplayLine(GetParam().bytes), GetParam().line);
    EXPECT_EQ(DisplayMessage(GetParam().bytes), GetParam().message);
}

// UTF-16 literals keep the expected characters independent of the encoding in which the compiler
// stores narrow strings.
QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}

// ControlBytes passes its length, 4, because the zero byte would otherwise end the text after "a".
// A low control byte is shown at U+2400 plus its value, so 1F gives U+241F. The fallback to
// Latin-1 works by sequence, not for the whole text: in C3 A9 E9 the first two bytes are one UTF-8
// character and the lone E9 is read as Latin-1. The literals before "a" and "b" are split because
// a hex escape would take those letters as further digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, GuiDisplayText,
    ::testing::Values(
        TextRow{"Ascii", "FName: DATA_ANDROID.WAD", "FName: DATA_ANDROID.WAD",
                "FName: DATA_ANDROID.WAD"},
        TextRow{"ControlBytes", std::string("a\0\x1F\x7F", 4), U(u"a\u2400\u241F\u2421"),
                U(u"a\u2400\u241F\u2421")},
        TextRow{"CrLfBreaksOnlyAMessage", "a\r\nb", U(u"a\u240D\u240Ab"), "a\nb"},
        TextRow{"LoneCrAndLf", "a\rb\nc", U(u"a\u240Db\u240Ac"), U(u"a\u240Db\u240Ac")},
        TextRow{"Utf8", "caf\xC3\xA9 \xF0\x9F\x98\x80", U(u"caf\u00E9 \U0001F600"),
                U(u"caf\u00E9 \U0001F600")},
        TextRow{"Latin1", "caf\xE9", U(u"caf\u00E9"), U(u"caf\u00E9")},
        TextRow{"Utf8ThenLatin1", "\xC3\xA9\xE9", U(u"\u00E9\u00E9"), U(u"\u00E9\u00E9")},
        TextRow{"OverlongIsLatin1", "\xC0\xAF", U(u"\u00C0\u00AF"), U(u"\u00C0\u00AF")},
        TextRow{"SurrogateIsLatin1", "\xED\xA0\x81", U(u"\u00ED\u00A0<U+0081>"),
                U(u"\u00ED\u00A0<U+0081>")},
        TextRow{"CutSequenceIsLatin1", "\xE2\x82", U(u"\u00E2<U+0082>"), U(u"\u00E2<U+0082>")},
        TextRow{"C1AndBidirectionalControlsAreShown",
                "\x9B\xC2\x85"
                "a\xE2\x80\xAE"
                "b",
                "<U+009B><U+0085>a<U+202E>b", "<U+009B><U+0085>a<U+202E>b"},
        TextRow{"LineSeparatorsShowAsNewline", "a\xE2\x80\xA8z\xE2\x80\xA9", U(u"a\u2424z\u2424"),
                U(u"a\u2424z\u2424")}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui
