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

INSTANTIATE_TEST_SUITE_P(
    CliTerminalText, ForTerminalTest,
    ::testing::Values(TextCase{"PlainTextStays", "FName: DATA_ANDROID.WAD",
                               "FName: DATA_ANDROID.WAD"},
                      TextCase{"Utf8Stays",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e.wad",
                               "Gr\xC3\xBC\xC3\x9F"
                               "e.wad"},
                      TextCase{"OtherBytesStay", "caf\xE9 \x9B", "caf\xE9 \x9B"},
                      TextCase{"EscapeBecomesItsPicture", "\x1B[2J", "\xE2\x90\x9B[2J"},
                      TextCase{"LineBreaksBecomePictures", "a\r\nb",
                               "a\xE2\x90\x8D\xE2\x90\x8A"
                               "b"},
                      TextCase{"NulBecomesItsPicture", "a\0b"s,
                               "a\xE2\x90\x80"
                               "b"},
                      TextCase{"UnitSeparatorBecomesItsPicture", "\x1F", "\xE2\x90\x9F"},
                      TextCase{"DeleteBecomesItsPicture", "\x7F", "\xE2\x90\xA1"},
                      TextCase{"C1ControlInUtf8BecomesReplacement",
                               "a\xC2\x9B"
                               "2J",
                               "a\xEF\xBF\xBD"
                               "2J"},
                      TextCase{"LatinLetterAfterC2Stays", "\xC2\xA0", "\xC2\xA0"},
                      TextCase{"TrailingC2Stays", "a\xC2", "a\xC2"}),
    kuzo::test::RowName());

} // namespace
} // namespace kuzo::cli
