#include "formats/StoredName.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

struct NameRow {
    const char* name;
    std::string raw;
    std::string clean;
    std::vector<std::uint8_t> replacedBytes; // in order
};

void PrintTo(const NameRow& row, std::ostream* os) {
    *os << row.name;
}

// A name of which every byte is replaced: one character after another that may not stay.
NameRow EveryByte(const char* name, const std::string& raw) {
    return {name, raw, std::string(raw.size(), '_'), {raw.begin(), raw.end()}};
}

class NameCleaning : public ::testing::TestWithParam<NameRow> {};

TEST_P(NameCleaning, ReplacesWhatAFileNameCannotHoldOneForOne) {
    const NameRow& row = GetParam();
    const CleanedName cleaned = CleanStoredName(row.raw);
    EXPECT_EQ(cleaned.name, row.clean);
    EXPECT_EQ(cleaned.replaced, row.replacedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameCleaning,
    ::testing::Values(
        NameRow{"Unchanged", "DATA_ANDROID.WAD", "DATA_ANDROID.WAD", {}},
        NameRow{"LowerCaseStays", "data_android.wad", "data_android.wad", {}},
        NameRow{"ColonFifth", "DATA:ANDROID.WAD", "DATA_ANDROID.WAD", {58}},
        NameRow{"LeadingSpaceTrailingDot", " name.", "_name_", {32, 46}},
        NameRow{"InnerDotsAndSpacesStay", "my data.v2.wad", "my data.v2.wad", {}},
        // A leading dot would hide the WAD and its scripts.
        NameRow{"LeadingDot", ".my data.wad", "_my data.wad", {46}},
        NameRow{"ParentFolder", "../evil/x.WAD", "_._evil_x.WAD", {46, 47, 47}},
        NameRow{"OnlyLastTrailingDot", "a..", "a._", {46}}, NameRow{"SingleDot", ".", "_", {46}},
        NameRow{"SingleSpace", " ", "_", {32}},
        NameRow{"ZeroByte", std::string("a\0b", 3), "a_b", {0}},
        NameRow{"ControlBytes", "\x1f\x01x", "__x", {31, 1}},
        NameRow{"Reserved", "\"*/:<>?\\|", "_________", {34, 42, 47, 58, 60, 62, 63, 92, 124}},
        NameRow{"HighBytesAndDeletePass", "\x7f\x80\xff.wad", "\x7f\x80\xff.wad", {}},
        // "abc<U+202E>daw.exe" really ends in ".exe" but shows as "abcexe.wad".
        NameRow{"RightToLeftOverride",
                "abc\xE2\x80\xAE"
                "daw.exe",
                "abc___daw.exe",
                {0xE2, 0x80, 0xAE}},
        NameRow{"EmbeddingsAndOverrides",
                "\xE2\x80\xAA"
                "a\xE2\x80\xAD",
                "___a___",
                {0xE2, 0x80, 0xAA, 0xE2, 0x80, 0xAD}},
        NameRow{"Isolates",
                "a\xE2\x81\xA6\xE2\x81\xA9",
                "a______",
                {0xE2, 0x81, 0xA6, 0xE2, 0x81, 0xA9}},
        NameRow{"Marks",
                "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C.wad",
                "________.wad",
                {0xE2, 0x80, 0x8E, 0xE2, 0x80, 0x8F, 0xD8, 0x9C}},
        // A narrow space and a cut sequence are no format characters.
        NameRow{"NeighboursStay", "a\xE2\x80\xAF\xE2\x80", "a\xE2\x80\xAF\xE2\x80", {}},
        // Characters that show as nothing: "<U+200B>x.WAD" would pass for "x.WAD".
        EveryByte("ZeroWidthSpace", "\xE2\x80\x8B"),
        EveryByte("JoinersAndWordJoiner", "\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0"),
        EveryByte("ByteOrderMark", "\xEF\xBB\xBF"), EveryByte("SoftHyphen", "\xC2\xAD"),
        EveryByte("TagCharacterBeyondTheBasicPlane", "\xF3\xA0\x81\x81"),
        EveryByte("LineAndParagraphSeparators", "\xE2\x80\xA8\xE2\x80\xA9"),
        NameRow{"HiddenCharacterAmongOthers", "\xE2\x80\x8Bx.WAD", "___x.WAD", {0xE2, 0x80, 0x8B}},
        // The same characters as bytes that are no UTF-8 are read in the ANSI code page on
        // Windows.
        NameRow{"SoftHyphenByteThatIsNoUtf8Stays", "a\xAD.wad", "a\xAD.wad", {}}),
    test::RowName());

} // namespace
} // namespace kuzo
