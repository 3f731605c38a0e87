/*
 * Checks how ForTerminal makes text harmless to print, one table row for each kind of character.
 * ASCII controls become one-character pictures, as ESC becomes U+241B; C1 controls and invisible
 * format characters become their code point in angle brackets. Ordinary text passes unchanged, and
 * so do stray bytes such as \xE9 that are not valid UTF-8.
 */
#include "cli/TerminalText.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo::cli {
namespace {

using namespace std::string_literals;

struct TextCase {
    const char* name;
    std::string bytes;
    std::string shown;
};
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class ForTerminalTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ForTerminalTest, ShowsTheBytesSafely) {
    EXPECT_EQ(ForTerminal(GetParam().bytes), GetParam().shown);
}

// The byte 0x9B alone is shown as a C1 control, and so is its UTF-8 form C2 9B, but 0x9F inside C3
// 9F is part of a letter and stays. C2 followed by A0, or by nothing, is no C1 control and stays
// too. The s suffix keeps the NUL: "a\0b"s has three bytes, where a plain literal would end after
// "a". Literals are split where the next letter or digit would otherwise join the hex escape.
INSTANTIATE_TEST_SUITE_P(
    CliTerminalText, ForTerminalTest,
    ::testing::Values(
        TextCase{"PlainTextStays", "FName: DATA_ANDROID.WAD", "FName: DATA_ANDROID.WAD"},
        TextCase{"Utf8Stays",
                 "Gr\xC3\xBC\xC3\x9F"
                 "e.wad",
                 "Gr\xC3\xBC\xC3\x9F"
                 "e.wad"},
        TextCase{"OtherBytesStay", "caf\xE9 \xFF", "caf\xE9 \xFF"},
        TextCase{"RawC1BytesAreShown",
                 "\x9B"
                 "2J\x9D"
                 "0;x\x9C",
                 "<U+009B>2J<U+009D>0;x<U+009C>"},
        TextCase{"EscapeBecomesItsPicture", "\x1B[2J", "\xE2\x90\x9B[2J"},
        TextCase{"LineBreaksBecomePictures", "a\r\nb",
                 "a\xE2\x90\x8D\xE2\x90\x8A"
                 "b"},
        TextCase{"NulBecomesItsPicture", "a\0b"s,
                 "a\xE2\x90\x80"
                 "b"},
        TextCase{"UnitSeparatorBecomesItsPicture", "\x1F", "\xE2\x90\x9F"},
        TextCase{"DeleteBecomesItsPicture", "\x7F", "\xE2\x90\xA1"},
        TextCase{"C1ControlInUtf8IsShown",
                 "a\xC2\x9B"
                 "2J",
                 "a<U+009B>2J"},
        TextCase{"BidirectionalControlsAreShown",
                 "x\xE2\x80\xAE"
                 "daw.exe\xE2\x81\xA6y\xE2\x81\xA9",
                 "x<U+202E>daw.exe<U+2066>y<U+2069>"},
        TextCase{"FormatCharactersAreShown",
                 "a\xE2\x80\x8B"
                 "b\xEF\xBB\xBF\xE2\x81\xA0\xF3\xA0\x80\x81",
                 "a<U+200B>b<U+FEFF><U+2060><U+E0001>"},
        TextCase{"LineSeparatorsBecomeTheNewlinesPicture",
                 "a\xE2\x80\xA8"
                 "b\xE2\x80\xA9",
                 "a\xE2\x90\xA4"
                 "b\xE2\x90\xA4"},
        TextCase{"OtherSpacesStay", "a\xE2\x80\xAF\xE3\x80\x80", "a\xE2\x80\xAF\xE3\x80\x80"},
        TextCase{"LatinLetterAfterC2Stays", "\xC2\xA0", "\xC2\xA0"},
        TextCase{"TrailingC2Stays", "a\xC2", "a\xC2"}),
    kuzo::test::RowName());

} // namespace
} // namespace kuzo::cli
