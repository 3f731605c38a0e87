// Engine byte texts as the Win32 window shows them: the shared rule, in UTF-16.
#include "tests/support/Expectations.h"
#include "ui/win32/DisplayText.h"

#include <gtest/gtest.h>

namespace kuzo::ui::win32 {

namespace {

// One text from the engine and the two forms that it should take. They differ only where the text
// has a CR LF pair, which a message box may show as a line break and a log line may not.
struct TextRow {
    const char* name;
    std::string bytes;
    std::wstring line;    // as a log line
    std::wstring message; // as a message box text
};

void PrintTo(const TextRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32DisplayText : public ::testing::TestWithParam<TextRow> {};

TEST_P(GuiWin32DisplayText, IsOneLineInUtf16AndBreaksAMessageAtCrLf) {
    EXPECT_EQ(DisplayLine(GetParam().bytes), GetParam().line);
    EXPECT_EQ(DisplayMessage(GetParam().bytes), GetParam().message);
}

// In a log line CR and LF become the visible signs U+240D and U+240A; a message keeps the pair,
// but a lone LF is a sign there too. The byte E9 alone is not valid UTF-8 and is read as Latin-1,
// U+00E9. E2 80 AE is U+202E, spelled out as a tag so that it cannot reorder the text; its literal
// is split because the b after \xAE would count as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, GuiWin32DisplayText,
    ::testing::Values(TextRow{"Ascii", "FName: DATA_ANDROID.WAD", L"FName: DATA_ANDROID.WAD",
                              L"FName: DATA_ANDROID.WAD"},
                      TextRow{"CrLfBreaksOnlyAMessage", "a\r\nb\r\n", L"a\u240D\u240Ab\u240D\u240A",
                              L"a\r\nb\r\n"},
                      TextRow{"LoneLf", "a\nb", L"a\u240Ab", L"a\u240Ab"},
                      TextRow{"BeyondTheBasicPlaneAsASurrogatePair", "\xF0\x9F\x98\x80",
                              L"\xD83D\xDE00", L"\xD83D\xDE00"},
                      TextRow{"Latin1", "caf\xE9", L"caf\u00E9", L"caf\u00E9"},
                      TextRow{"BidirectionalControlIsTagged",
                              "a\xE2\x80\xAE"
                              "b",
                              L"a<U+202E>b", L"a<U+202E>b"}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::win32
