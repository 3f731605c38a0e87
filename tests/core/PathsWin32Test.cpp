// Paths as Windows spells them: both separators, drives, shares, and the device names.
#include "core/Paths.h"
#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

struct PathRow {
    const char* name;
    std::string path;
    std::size_t nameStart;
    bool absolute;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name and not as a dump of the struct.
void PrintTo(const PathRow& row, std::ostream* os) {
    *os << row.name;
}

class WindowsPath : public ::testing::TestWithParam<PathRow> {};

TEST_P(WindowsPath, SplitsAtEitherSeparatorAndKnowsWhatIsAbsolute) {
    EXPECT_EQ(FileNameStart(GetParam().path), GetParam().nameStart);
    EXPECT_EQ(IsAbsolutePath(GetParam().path), GetParam().absolute);
}

// A drive colon ends the folder part even without a separator, so the name in C:a.obb starts at 2.
// That path still depends on the current folder of drive C, and \x\a.obb on the current drive, so
// neither is absolute. In the share row the parts before the name take 2 + 6 + 1 + 5 + 1 = 15
// bytes.
INSTANTIATE_TEST_SUITE_P(Paths, WindowsPath,
                         ::testing::Values(PathRow{"DriveAndBackslashes", R"(C:\x\a.obb)", 5, true},
                                           PathRow{"DriveAndSlashes", "C:/x/a.obb", 5, true},
                                           PathRow{"MixedSeparators", R"(C:\x/y\a.obb)", 7, true},
                                           PathRow{"Share", R"(\\server\share\a.obb)", 15, true},
                                           PathRow{"LongPathPrefix", R"(\\?\C:\x\a.obb)", 9, true},
                                           PathRow{"DriveRoot", R"(C:\)", 3, true},
                                           PathRow{"DriveRelative", "C:a.obb", 2, false},
                                           PathRow{"RootOfTheCurrentDrive", R"(\x\a.obb)", 3,
                                                   false},
                                           PathRow{"BareName", "a.obb", 0, false},
                                           PathRow{"Relative", R"(..\a.obb)", 3, false}),
                         test::RowName());

struct AbsoluteRow {
    const char* name;
    std::string path;
    // Handed to AbsolutePath as an argument, so the results do not depend on the folder that the
    // tests run in.
    std::string currentDir;
    std::string absolute;
};

void PrintTo(const AbsoluteRow& row, std::ostream* os) {
    *os << row.name;
}

class WindowsAbsolutePath : public ::testing::TestWithParam<AbsoluteRow> {};

TEST_P(WindowsAbsolutePath, StaysOnTheDriveOrShareOfTheCurrentFolder) {
    EXPECT_EQ(AbsolutePath(GetParam().path, GetParam().currentDir), GetParam().absolute);
}

// The join works on the text: dots stay unresolved and slashes are not turned into backslashes. A
// path from the root keeps just the drive or share of the current folder, so \data\g.obb under
// \\srv\share\a loses the \a. The drive letter in c:game.obb matches C: despite its case, and the
// current folder's spelling wins.
INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsAbsolutePath,
    ::testing::Values(
        AbsoluteRow{"BareName", "game.obb", R"(C:\a)", R"(C:\a\game.obb)"},
        AbsoluteRow{"DotsStay", R"(..\b\.\game.obb)", R"(C:\a)", R"(C:\a\..\b\.\game.obb)"},
        AbsoluteRow{"FromTheRoot", "game.obb", R"(C:\)", R"(C:\game.obb)"},
        AbsoluteRow{"AbsoluteStays", R"(D:\data\game.obb)", R"(C:\a)", R"(D:\data\game.obb)"},
        AbsoluteRow{"ShareStays", R"(\\srv\share\g.obb)", R"(C:\a)", R"(\\srv\share\g.obb)"},
        AbsoluteRow{"RootOfTheDrive", R"(\data\game.obb)", R"(C:\a)", R"(C:\data\game.obb)"},
        AbsoluteRow{"RootOfTheShare", R"(\data\g.obb)", R"(\\srv\share\a)",
                    R"(\\srv\share\data\g.obb)"},
        AbsoluteRow{"SlashesFromTheRoot", "/data/game.obb", R"(C:\a)", "C:/data/game.obb"},
        AbsoluteRow{"SameDriveRelative", "c:game.obb", R"(C:\a)", R"(C:\a\game.obb)"}),
    test::RowName());

struct DeviceRow {
    const char* name;
    std::string fileName;
    bool reserved;
};

void PrintTo(const DeviceRow& row, std::ostream* os) {
    *os << row.name;
}

class DeviceName : public ::testing::TestWithParam<DeviceRow> {};

TEST_P(DeviceName, IsReservedInAnyCaseAndWithAnyExtension) {
    EXPECT_EQ(IsReservedDeviceName(GetParam().fileName), GetParam().reserved);
}

// The part before the first dot decides, without its trailing spaces: "CON  .txt" counts as CON
// and Nul.tar.gz as Nul. COM and LPT take exactly one digit, so COM10 is an ordinary name, while
// the superscript one, two bytes in UTF-8, counts as a digit. In .NUL nothing stands before the
// dot, so it is not reserved.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceName,
    ::testing::Values(
        DeviceRow{"Nul", "NUL", true}, DeviceRow{"NulLowerCase", "nul", true},
        DeviceRow{"NulWithExtension", "nul.wad", true},
        DeviceRow{"NulWithTwoExtensions", "Nul.tar.gz", true},
        DeviceRow{"ConBeforeSpaces", "CON  .txt", true}, DeviceRow{"Prn", "prn", true},
        DeviceRow{"Aux", "AUX.WAD", true}, DeviceRow{"Com1", "COM1", true},
        DeviceRow{"Com9", "com9.obb", true}, DeviceRow{"Lpt1", "LPT1", true},
        DeviceRow{"Lpt9", "Lpt9.x", true}, DeviceRow{"ComSuperscriptOne", "COM\xC2\xB9", true},
        DeviceRow{"Com0", "COM0", true}, DeviceRow{"Lpt0", "lpt0.wad", true},
        DeviceRow{"ConsoleInput", "CONIN$", true}, DeviceRow{"ConsoleOutput", "conout$.wad", true},
        DeviceRow{"Com10", "COM10", false}, DeviceRow{"Null", "NULL.WAD", false},
        DeviceRow{"Console", "CONSOLE", false}, DeviceRow{"NulInside", "A_NUL.WAD", false},
        DeviceRow{"DotFirst", ".NUL", false}, DeviceRow{"Standard", "DATA_ANDROID.WAD", false}),
    test::RowName());

} // namespace
} // namespace kuzo
