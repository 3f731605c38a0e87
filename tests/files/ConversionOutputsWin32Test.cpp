// What outputs written aside do on Windows: a short hidden name while they are written, whatever
// the length of the output's name, and the replaced file's attributes.
#include "core/WideNames.h"
#include "files/ConversionOutputs.h"
#include "files/Win32Path.h"
#include "tests/files/StagedWrite.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace kuzo {
namespace {

using test::Listing;
using test::TempDir;
using test::Write;

DWORD AttributesOf(const std::string& path) {
    return ::GetFileAttributesW(Win32Path(path).c_str());
}

// A name of 255 bytes, the most that a folder entry holds, must still leave room for the file
// being written.
TEST(StagedOutput, TheFileBeingWrittenHasAShortHiddenNameWhateverTheOutputsName) {
    TempDir dir;
    const std::string longName = std::string(251, 'n') + ".WAD";
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, longName, "new bytes", false);
    const std::vector<std::string> during = Listing(dir.Dir());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(during[0].starts_with(".kuzo-")) << during[0];
    EXPECT_LT(during[0].size(), 24u);
    EXPECT_NE(AttributesOf(dir.Path(during[0])) & FILE_ATTRIBUTE_HIDDEN, 0u);

    ASSERT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{longName});
    EXPECT_EQ(test::ReadText(dir.Path(longName)), "new bytes");
    EXPECT_EQ(AttributesOf(dir.Path(longName)) & FILE_ATTRIBUTE_HIDDEN, 0u);

    outputs.Open(dir.Dir());
    Write(outputs, "other.WAD", "discarded", false);
    outputs.Discard();
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{longName});
}

TEST(StagedOutput, AReplacedFileKeepsItsAttributesAndItsHardLinksKeepTheOldBytes) {
    TempDir dir;
    TempDir backup;
    test::WriteFile(dir.Path("x.wad"), std::string("old"));
    test::MakeHardLink(dir.Path("x.wad"), backup.Path("x.wad"));
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    ASSERT_NE(::SetFileAttributesW(Win32Path(dir.Path("x.wad")).c_str(), kept), 0);
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad", "new", true);
    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_EQ(AttributesOf(dir.Path("x.wad")) & kept, kept);
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(backup.Path("x.wad")), "old");
    ::SetFileAttributesW(Win32Path(dir.Path("x.wad")).c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(Win32Path(backup.Path("x.wad")).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"x.wad"});
}

// A name stored in the ANSI code page is converted on its own, and joined to the folder's name,
// which the system gave: in a folder whose name is not ASCII the output lands where it should.
TEST(ConversionOutputs, AnAnsiNameTakesItsPlaceInAFolderWhoseNameIsNotAscii) {
    TempDir dir;
    for (const std::string folder : {"\xC3\x84", "\xD0\x96\xD1\x83\xD0\xBA"}) {
        test::MakeFolder(dir.Path(folder));
        ConversionOutputs outputs;
        outputs.Open(dir.Path(folder) + "\\");
        const std::string ansiName = "caf\xE9.wad";
        Write(outputs, ansiName, "new", false);
        ASSERT_EQ(outputs.Commit(), std::nullopt) << folder;
        EXPECT_EQ(Listing(dir.Path(folder)),
                  std::vector<std::string>{WideToBytes(BytesToWide(ansiName))});
    }
}

} // namespace
} // namespace kuzo
