/*
 * Pins down the text helpers byte by byte: ASCII case changes, the splitting of a message into
 * lines, and the one-line form in which untrusted or odd bytes are shown. The first two are
 * checked with direct calls, the last with a table of rows, each holding raw bytes and the exact
 * code points expected for them.
 */
#include "core/Text.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

// Only the ASCII letters change: a stored name's other bytes (UTF-8, a code page's letters) stay as
// the file system holds them.
TEST(AsciiCase, ChangesTheAsciiLettersAlone) {
    // C3 A9 is a lower-case e with acute in UTF-8, and FF is never valid UTF-8; both pass through
    // unchanged.
    EXPECT_EQ(ToUpperAscii("Data_Android.wad \xC3\xA9\xFF"), "DATA_ANDROID.WAD \xC3\xA9\xFF");
    EXPECT_EQ(ToLowerAscii("Data_Android.WAD \xC3\x89\xDF"), "data_android.wad \xC3\x89\xDF");
}

TEST(MessageLines, AreSeparatedByCrLf) {
    EXPECT_EQ(MessageLines("DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?"),
              (std::vector<std::string>{"DATA_ANDROID.WAD", "", "File already exist, overwrite?"}));
    EXPECT_EQ(MessageLines("one line"), std::vector<std::string>{"one line"});
    // A lone line feed does not separate, and a CR LF at the end opens one more line, which is
    // empty.
    EXPECT_EQ(MessageLines("a\nb\r\n"), (std::vector<std::string>{"a\nb", ""}));
}

struct ShownLineRow {
    const char* name;
    // A std::string and not a char pointer, since a row may hold a zero byte; such a row must give
    // its length, as "ControlBytes" does with 4.
    std::string bytes;
    std::u32string shown;
};

// GoogleTest finds this by its name and argument type, and so prints the row's name in a failure
// in place of its raw bytes.
void PrintTo(const ShownLineRow& row, std::ostream* out) {
    *out << row.name;
}

class ShownLineTest : public ::testing::TestWithParam<ShownLineRow> {};

TEST_P(ShownLineTest, DecodesUtf8ElseLatin1AndKeepsTheTextOnOneLine) {
    EXPECT_EQ(ShownLine(GetParam().bytes), GetParam().shown);
}

// Bytes that are not UTF-8 fall back one at a time, not as a whole text: in 9B C2 85 the first
// shows as Latin-1 U+009B while C2 85 is still decoded to U+0085. Control bytes below 20 show as
// 2400 plus the byte, so 1F gives U+241F, and 7F gives U+2421. Some literals are split because a
// following "a" or "b" would be read as one more digit of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShownLineTest,
    ::testing::Values(
        ShownLineRow{"Ascii", "FName: DATA_ANDROID.WAD", U"FName: DATA_ANDROID.WAD"},
        ShownLineRow{"ControlBytes", std::string("a\0\x1F\x7F", 4), U"a\u2400\u241F\u2421"},
        ShownLineRow{"CrLf", "a\r\nb", U"a\u240D\u240Ab"},
        ShownLineRow{"Utf8", "caf\xC3\xA9 \xF0\x9F\x98\x80", U"caf\u00E9 \U0001F600"},
        ShownLineRow{"Latin1", "caf\xE9", U"caf\u00E9"},
        ShownLineRow{"OverlongIsLatin1", "\xC0\xAF", U"\u00C0\u00AF"},
        ShownLineRow{"CutSequenceIsLatin1", "\xE2\x82", U"\u00E2<U+0082>"},
        ShownLineRow{"C1AndBidirectionalControlsAreTagged",
                     "\x9B\xC2\x85"
                     "a\xE2\x80\xAE"
                     "b",
                     U"<U+009B><U+0085>a<U+202E>b"},
        ShownLineRow{"DirectionMarksAreTagged", "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C",
                     U"<U+200E><U+200F><U+061C>"},
        ShownLineRow{"LineSeparatorsShowAsNewline", "a\xE2\x80\xA8z\xE2\x80\xA9",
                     U"a\u2424z\u2424"},
        // Characters that show as nothing: "FName: <U+200B>x.WAD" would pass for
        // "FName: x.WAD".
        ShownLineRow{"FormatCharactersAreTagged",
                     "\xE2\x80\x8B"
                     "x\xEF\xBB\xBF\xE2\x80\x8D\xC2\xAD\xE2\x81\xA0\xF3\xA0\x80\x81",
                     U"<U+200B>x<U+FEFF><U+200D><U+00AD><U+2060><U+E0001>"},
        // A byte that is no UTF-8 shows as its Latin-1 character, invisible here.
        ShownLineRow{"SoftHyphenByteIsTagged", "a\xAD", U"a<U+00AD>"},
        ShownLineRow{"NeighboursOfFormatCharactersStay",
                     "\xC2\xA0\xE2\x80\xAF\xE2\x80\x8A\xE3\x80\x80", U"\u00A0\u202F\u200A\u3000"}),
    test::RowName());

} // namespace
} // namespace kuzo
