#include "convert/BatchFiles.h"

#include "convert/OutputFile.h"
#include "tests/support/Expectations.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

struct FolderRow {
    const char* name;
    std::string FName;
    std::string folder;
};

void PrintTo(const FolderRow& row, std::ostream* os) {
    *os << row.name;
}

class FolderNameTest : public ::testing::TestWithParam<FolderRow> {};

TEST_P(FolderNameTest, StripsDotWadOrAppendsDotExt) {
    EXPECT_EQ(FolderName(GetParam().FName), GetParam().folder);
}

const std::string stem247(247, 'n');

INSTANTIATE_TEST_SUITE_P(
    Names, FolderNameTest,
    ::testing::Values(FolderRow{"KnownName", "DATA_ANDROID.WAD", "DATA_ANDROID"},
                      FolderRow{"LowerCase", "data_android.wad", "data_android"},
                      FolderRow{"MixedCase", "X.wAd", "X"},
                      FolderRow{"OnlyDotWad", ".WAD", ".WAD.EXT"},
                      FolderRow{"Short", "ABC", "ABC.EXT"},
                      FolderRow{"OtherExtension", "DATA_ANDROID.BIN", "DATA_ANDROID.BIN.EXT"},
                      FolderRow{"Longest251Extended", stem247 + ".BIN", stem247 + ".BIN.EXT"},
                      FolderRow{"From252Shortened", stem247 + "n.BIN", stem247 + "n"},
                      FolderRow{"Longest255", std::string(255, 'x'), std::string(251, 'x')}),
    test::RowName());

TEST(BatchFiles, ScriptsByteForByte) {
    EXPECT_EQ(UnpackScript("DATA_ANDROID.WAD"),
              "@echo off\r\n"
              ".\\bin\\Torvik.Quorl.Unpack.exe \"DATA_ANDROID.WAD\" \"DATA_ANDROID\"\r\n"
              "pause\r\n");
    EXPECT_EQ(PackScript("DATA_ANDROID.WAD"),
              "@echo off\r\n"
              ".\\bin\\Torvik.Quorl.Pack.exe \"DATA_ANDROID\" \"DATA_ANDROID.WAD\" -c\r\n"
              "pause\r\n");
}

TEST(BatchFiles, PercentSignsAreDoubledAndOtherBytesKept) {
    EXPECT_EQ(UnpackScript("100%.WAD"),
              "@echo off\r\n.\\bin\\Torvik.Quorl.Unpack.exe \"100%%.WAD\" \"100%%\"\r\npause\r\n");
    EXPECT_EQ(
        PackScript("%a%b"),
        "@echo off\r\n.\\bin\\Torvik.Quorl.Pack.exe \"%%a%%b.EXT\" \"%%a%%b\" -c\r\npause\r\n");
    EXPECT_EQ(UnpackScript("\xe9t\xe9.wad"), "@echo off\r\n.\\bin\\Torvik.Quorl.Unpack.exe "
                                             "\"\xe9t\xe9.wad\" \"\xe9t\xe9\"\r\npause\r\n");
}

TEST(BatchFiles, WritesBothScriptsAsideAndTheyReplaceOldOnesWithoutAsking) {
    test::TempDir dir;
    test::WriteFile(dir.Path("DATA_ANDROID.WAD.unpack.bat"), std::string(500, 'o'));
    test::RecordingHost host;
    ConversionState state;
    state.output.Open(dir.Dir());
    WriteBatchFiles(state, "DATA_ANDROID.WAD");
    EXPECT_EQ(test::ReadText(dir.Path("DATA_ANDROID.WAD.unpack.bat")), std::string(500, 'o'));
    ASSERT_TRUE(CommitOutputs(state, host, "DATA_ANDROID.WAD", DefaultButton::Second));

    EXPECT_TRUE(host.Calls().empty());
    EXPECT_FALSE(state.output.IsWriting());
    EXPECT_EQ(test::ReadText(dir.Path("DATA_ANDROID.WAD.unpack.bat")),
              UnpackScript("DATA_ANDROID.WAD"));
    EXPECT_EQ(test::ReadText(dir.Path("DATA_ANDROID.WAD.pack.bat")),
              PackScript("DATA_ANDROID.WAD"));
    EXPECT_EQ(PlannedBatchFiles("DATA_ANDROID.WAD"),
              (std::vector<PlannedOutput>{
                  {"DATA_ANDROID.WAD.unpack.bat", UnpackScript("DATA_ANDROID.WAD").size()},
                  {"DATA_ANDROID.WAD.pack.bat", PackScript("DATA_ANDROID.WAD").size()}}));
}

} // namespace
} // namespace kuzo
