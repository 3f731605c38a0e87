// What an output written aside does on Windows: a short hidden name while it is written, whatever
// the length of the output's name, and the replaced file's attributes.
#include "core/StagedOutput.h"
#include "core/WideNames.h"
#include "tests/core/StagedWrite.h"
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
    StagedOutput output;
    Write(output, dir.Path(longName), "new bytes");
    const std::vector<std::string> during = Listing(dir.Dir());
    ASSERT_EQ(during.size(), 1u);
    EXPECT_TRUE(during[0].starts_with(".kuzo-")) << during[0];
    EXPECT_LT(during[0].size(), 24u);
    EXPECT_NE(AttributesOf(dir.Path(during[0])) & FILE_ATTRIBUTE_HIDDEN, 0u);

    ASSERT_TRUE(output.Commit(false));
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{longName});
    EXPECT_EQ(test::ReadText(dir.Path(longName)), "new bytes");
    EXPECT_EQ(AttributesOf(dir.Path(longName)) & FILE_ATTRIBUTE_HIDDEN, 0u);

    Write(output, dir.Path("other.WAD"), "discarded");
    output.Discard();
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{longName});
}

TEST(StagedOutput, AReplacedFileKeepsItsAttributesAndItsHardLinksKeepTheOldBytes) {
    TempDir dir;
    TempDir backup;
    test::WriteFile(dir.Path("x.wad"), std::string("old"));
    test::MakeHardLink(dir.Path("x.wad"), backup.Path("x.wad"));
    const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN;
    ASSERT_NE(::SetFileAttributesW(Win32Path(dir.Path("x.wad")).c_str(), kept), 0);
    StagedOutput output;
    Write(output, dir.Path("x.wad"), "new");
    ASSERT_TRUE(output.Commit(true));

    EXPECT_EQ(AttributesOf(dir.Path("x.wad")) & kept, kept);
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(backup.Path("x.wad")), "old");
    ::SetFileAttributesW(Win32Path(dir.Path("x.wad")).c_str(), FILE_ATTRIBUTE_NORMAL);
    ::SetFileAttributesW(Win32Path(backup.Path("x.wad")).c_str(), FILE_ATTRIBUTE_NORMAL);
}

} // namespace
} // namespace kuzo
