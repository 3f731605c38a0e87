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
    std::string extension{};                 // the one that runs, empty for none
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
    EXPECT_EQ(cleaned.runnableExtension, row.extension);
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
        // "abc<U+202E>daw.exe" really ends in ".exe" but shows as "abcexe.wad"; the dot of
        // the extension that Windows would run goes too.
        NameRow{"RightToLeftOverride",
                "abc\xE2\x80\xAE"
                "daw.exe",
                "abc___daw_exe",
                {0xE2, 0x80, 0xAE, '.'},
                ".exe"},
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
        // Characters that a tool reading the name in an ANSI code page would get as one of
        // \ / " : * ? < > | %, by Windows' best fit: "a<U+FF3C>..<U+FF3C>..<U+FF3C>evil.WAD" would
        // climb two folders.
        NameRow{"FullwidthBackslashes",
                "a\xEF\xBC\xBC..\xEF\xBC\xBC..\xEF\xBC\xBC"
                "evil.WAD",
                "a___..___..___evil.WAD",
                {0xEF, 0xBC, 0xBC, 0xEF, 0xBC, 0xBC, 0xEF, 0xBC, 0xBC}},
        EveryByte("FullwidthFormsOfTheReservedOnes",
                  "\xEF\xBC\x82\xEF\xBC\x85\xEF\xBC\x8A\xEF\xBC\x8F\xEF\xBC\x9A\xEF\xBC\x9C"
                  "\xEF\xBC\x9E\xEF\xBC\x9F\xEF\xBD\x9C"),
        EveryByte("IntoABackslash", "\xE2\x88\x96\xC2\xA5\xE2\x82\xA9"),
        EveryByte("IntoASlash", "\xE2\x88\x95\xE2\x81\x84\xC2\xB4"),
        EveryByte("IntoADoubleQuote", "\xCA\xBA\xCC\x8E\xE3\x80\x9D\xE3\x80\x9E"),
        EveryByte("IntoAColon", "\xD6\x89\xE2\x88\xB6"),
        EveryByte("IntoAnAsterisk", "\xE2\x88\x97"),
        EveryByte("IntoAnglesBrackets",
                  "\xE2\x8C\xA9\xE3\x80\x88\xE2\x86\x90\xE2\x97\x84\xE2\x8C\xAA\xE3\x80\x89"
                  "\xE2\x86\x92\xE2\x96\xBA\xE2\x99\x82"),
        EveryByte("IntoAVerticalBar",
                  "\xC2\xA6\xC7\x80\xE2\x88\xA3\xE2\x9D\x98\xE2\x86\x95\xE2\x86\xA8"),
        EveryByte("IntoAPercentSign", "\xD9\xAA"),
        // Fullwidth letters, "!" and "." and the curly quotes become nothing that a name cannot
        // hold; the same look-alikes as bytes that are no UTF-8 are read in the ANSI code page on
        // Windows, where they stay themselves.
        NameRow{
            "OtherLookAlikesStay",
            "\xEF\xBC\xA4\xEF\xBC\xA1\xEF\xBC\xB4\xEF\xBC\xA1\xEF\xBC\x81\xEF\xBC\x8E\xE2\x80\x9C"
            "\xE2\x80\x9D.wad",
            "\xEF\xBC\xA4\xEF\xBC\xA1\xEF\xBC\xB4\xEF\xBC\xA1\xEF\xBC\x81\xEF\xBC\x8E\xE2\x80\x9C"
            "\xE2\x80\x9D.wad",
            {}},
        NameRow{
            "LookAlikeBytesThatAreNoUtf8Stay", "\xA5\xA6\xAD\xB4.wad", "\xA5\xA6\xAD\xB4.wad", {}},
        // The names that real obbs store.
        NameRow{"FreeEditionUnchanged", "DATA_ANDROID_FREE.WAD", "DATA_ANDROID_FREE.WAD", {}},
        NameRow{"LettersDigitsAndPunctuationStay",
                "My Data_2-final.v1.WAD",
                "My Data_2-final.v1.WAD",
                {}}),
    test::RowName());

// x.<extension>, whose dot goes.
NameRow Runs(const char* name, const std::string& extension) {
    return {name, "x" + extension, "x_" + extension.substr(1), {'.'}, extension};
}

// A WAD that Windows would run, or whose data a double-click would hand to a script host, is
// a program beside the obb; without its dot it is a file like any other.
INSTANTIATE_TEST_SUITE_P(
    RunnableExtensions, NameCleaning,
    ::testing::Values(Runs("Com", ".com"), Runs("Exe", ".exe"), Runs("Bat", ".bat"),
                      Runs("Cmd", ".cmd"), Runs("Vbs", ".vbs"), Runs("Vbe", ".vbe"),
                      Runs("Js", ".js"), Runs("Jse", ".jse"), Runs("Wsf", ".wsf"),
                      Runs("Wsh", ".wsh"), Runs("Msc", ".msc"), Runs("Cpl", ".cpl"),
                      Runs("Lnk", ".lnk"), Runs("Scr", ".scr"), Runs("Pif", ".pif"),
                      Runs("Scf", ".scf"), Runs("Msi", ".msi"), Runs("Hta", ".hta"),
                      Runs("Ps1", ".ps1"), Runs("AnyLetterCase", ".BaT"),
                      // The script that the extraction itself would write, under the WAD's name.
                      NameRow{
                          "AScriptsName", "x.WAD.unpack.bat", "x.WAD.unpack_bat", {'.'}, ".bat"},
                      NameRow{"AfterOtherReplacements", "a:b.cmd", "a_b_cmd", {':', '.'}, ".cmd"},
                      NameRow{"AfterALookAlike",
                              "a\xEF\xBC\xBC"
                              "b.exe",
                              "a___b_exe",
                              {0xEF, 0xBC, 0xBC, '.'},
                              ".exe"},
                      NameRow{"LongerExtensionStays", "x.batch", "x.batch", {}, ""},
                      NameRow{"InnerExtensionStays", "x.exe.wad", "x.exe.wad", {}, ""},
                      // Replaced already, the trailing dot leaves "bat_", which runs nothing.
                      NameRow{"TrailingDot", "x.bat.", "x.bat_", {'.'}, ""},
                      NameRow{"HiddenCharacterInside",
                              "x.b\xE2\x80\x8B"
                              "at",
                              "x.b___at",
                              {0xE2, 0x80, 0x8B},
                              ""},
                      NameRow{"NothingBeforeTheDot", ".bat", "_bat", {'.'}, ""},
                      // Windows takes no fullwidth full stop for a dot.
                      NameRow{"FullwidthDot",
                              "x\xEF\xBC\x8E"
                              "bat",
                              "x\xEF\xBC\x8E"
                              "bat",
                              {},
                              ""}),
    test::RowName());

} // namespace
} // namespace kuzo
