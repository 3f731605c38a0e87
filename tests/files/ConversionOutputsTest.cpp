// The outputs of one conversion on the folder of the test: written aside, checked together before
// anything is written, and named together or not at all.
#include "files/ConversionOutputs.h"

#include "tests/files/StagedWrite.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Listing;
using test::TempDir;
using test::Write;

using Names = std::vector<std::string>;

TEST(ConversionOutputs, OldFilesStayWholeUntilTheCommitAndADiscardLeavesNothing) {
    TempDir dir;
    test::WriteFile(dir.Path("old.wad"), std::string("old bytes"));
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "old.wad", "new", true);
    Write(outputs, "new.bat", "script", true);
    EXPECT_EQ(test::ReadText(dir.Path("old.wad")), "old bytes");
    outputs.Discard();
    EXPECT_EQ(test::ReadText(dir.Path("old.wad")), "old bytes");
    EXPECT_EQ(Listing(dir.Dir()), Names{"old.wad"});
    EXPECT_EQ(outputs.MainTarget(), dir.Path("old.wad"));
}

TEST(ConversionOutputs, AllTakeTheirNamesAtTheCommit) {
    TempDir dir;
    test::WriteFile(dir.Path("x.wad.bat"), std::string("old script"));
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad", "wad", false);
    Write(outputs, "x.wad.bat", "new script", true);
    EXPECT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_FALSE(outputs.IsWriting());
    EXPECT_EQ(Listing(dir.Dir()), (Names{"x.wad", "x.wad.bat"}));
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "wad");
    EXPECT_EQ(test::ReadText(dir.Path("x.wad.bat")), "new script");
}

// Another program put a file under the first output's name while the outputs were written: every
// name is given back, the later outputs' old files included, until the output may replace.
TEST(ConversionOutputs, ANameTakenMeanwhileGivesEveryNameBackUnlessItMayBeReplaced) {
    TempDir dir;
    test::WriteFile(dir.Path("x.wad.bat"), std::string("old script"));
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad", "mine", false);
    Write(outputs, "x.wad.bat", "new script", true);
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));

    EXPECT_EQ(outputs.Commit(), "x.wad");
    EXPECT_TRUE(outputs.IsWriting());
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "theirs");
    EXPECT_EQ(test::ReadText(dir.Path("x.wad.bat")), "old script");

    outputs.AllowReplace("x.wad");
    EXPECT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "mine");
    EXPECT_EQ(test::ReadText(dir.Path("x.wad.bat")), "new script");
    EXPECT_EQ(Listing(dir.Dir()), (Names{"x.wad", "x.wad.bat"}));
}

// An output named before the one whose name was taken gives its name back too, and takes it again
// with the next commit: its new bytes wait under a hidden name meanwhile.
TEST(ConversionOutputs, AnOutputThatGaveItsNameBackTakesItAgain) {
    TempDir dir;
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad.bat", "new script", true);
    Write(outputs, "x.wad", "mine", false);
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));

    EXPECT_EQ(outputs.Commit(), "x.wad");
    EXPECT_FALSE(test::Exists(dir.Path("x.wad.bat")));
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "theirs");
    outputs.AllowReplace("x.wad");
    EXPECT_EQ(outputs.Commit(), std::nullopt);
    EXPECT_EQ(test::ReadText(dir.Path("x.wad.bat")), "new script");
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "mine");
    EXPECT_EQ(Listing(dir.Dir()), (Names{"x.wad", "x.wad.bat"}));
}

struct NodeRow {
    const char* name;
    test::Capability needs;
    // Makes something other than a regular file at the path.
    void (*make)(const std::string& path, const TempDir& elsewhere);
};

void PrintTo(const NodeRow& row, std::ostream* os) {
    *os << row.name;
}

class NodeAtTheName : public ::testing::TestWithParam<NodeRow> {};

// Nothing is ever written through a link or into a pipe or device at the output's name: the node
// itself is replaced by the new file.
TEST_P(NodeAtTheName, IsReplacedItselfNeverWrittenThrough) {
    if (const std::string why = test::Lacking(GetParam().needs); !why.empty()) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    TempDir elsewhere;
    test::WriteFile(elsewhere.Path("target"), std::string("elsewhere"));
    GetParam().make(dir.Path("x.wad"), elsewhere);
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    Write(outputs, "x.wad", "new", true);
    ASSERT_EQ(outputs.Commit(), std::nullopt);

    EXPECT_TRUE(test::IsRegularFile(dir.Path("x.wad")));
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(elsewhere.Path("target")), "elsewhere");
    EXPECT_EQ(Listing(elsewhere.Dir()), Names{"target"});
    EXPECT_EQ(Listing(dir.Dir()), Names{"x.wad"});
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeAtTheName,
    ::testing::Values(NodeRow{"SymbolicLink", test::Capability::SymbolicLinks,
                              [](const std::string& path, const TempDir& elsewhere) {
                                  test::MakeSymbolicLink(elsewhere.Path("target"), path);
                              }},
                      NodeRow{"DanglingLink", test::Capability::SymbolicLinks,
                              [](const std::string& path, const TempDir& elsewhere) {
                                  test::MakeSymbolicLink(elsewhere.Path("missing"), path);
                              }},
                      NodeRow{
                          "Fifo", test::Capability::Fifos,
                          [](const std::string& path, const TempDir&) { test::MakeFifo(path); }}),
    test::RowName());

// What the check before writing refuses: a folder under any output's name, a name longer than the
// folder takes. Nothing is written, and the folder stays as it was.
TEST(ConversionOutputs, TheCheckRefusesAFolderOrANameTooLongUnderAnyOutputsName) {
    TempDir dir;
    test::MakeFolder(dir.Path("x.wad.bat"));
    ConversionOutputs outputs;
    outputs.Open(dir.Dir());
    test::ExpectFailure(
        [&] {
            outputs.CheckRoom({{"x.wad", 3}, {"x.wad.bat", 3}});
        },
        test::FolderInTheWay.number,
        "cannot open '" + dir.Path("x.wad.bat") + "' for writing: " + test::FolderInTheWay.text);
    const std::string tooLong = std::string(252, 'n') + ".bat";
    test::ExpectFailure(
        [&] {
            outputs.CheckRoom({{"x.wad", 3}, {tooLong, 3}});
        },
        test::NameTooLong.number,
        "cannot write '" + dir.Path(tooLong) + "': " + test::NameTooLong.text + " (256 " +
            Folder::NameUnits + ", the folder takes names of up to 255)");
    EXPECT_EQ(Listing(dir.Dir()), Names{"x.wad.bat"});
}

struct RoomRow {
    const char* name;
    std::int64_t bytes;  // of the small file system
    std::int64_t inodes; // its files, 0 for as many as it likes
    std::uint64_t wad;   // the first output's bytes; two small ones follow it
    std::string fault;   // how the message begins
};

void PrintTo(const RoomRow& row, std::ostream* os) {
    *os << row.name;
}

class TooLittleRoom : public ::testing::TestWithParam<RoomRow> {};

// Room for the first output alone is not enough: every output's space counts, each rounded up to
// a whole block, and so does a file for each where the file system counts them.
TEST_P(TooLittleRoom, IsRefusedForAllOutputsBeforeAnythingIsWritten) {
    const RoomRow& row = GetParam();
    test::MountedFolder disk(row.bytes, row.inodes);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    test::WriteFile(disk.Path("x.wad"), std::string("old"));
    ConversionOutputs outputs;
    outputs.Open(disk.Dir());
    try {
        outputs.CheckRoom({{"x.wad", row.wad}, {"x.wad.unpack.bat", 60}, {"x.wad.pack.bat", 60}});
        ADD_FAILURE() << "the check passed";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Number(), test::NoSpace.number);
        EXPECT_TRUE(failure.Description().starts_with(row.fault + disk.Dir() + "'"))
            << failure.Description();
    }
    EXPECT_EQ(Listing(disk.Dir()), Names{"x.wad"});
    EXPECT_EQ(test::ReadText(disk.Path("x.wad")), "old");
}

INSTANTIATE_TEST_SUITE_P(
    Disks, TooLittleRoom,
    ::testing::Values(
        // 1 MiB less the old file's block leaves room for the WAD alone, not for two more blocks.
        RoomRow{"SpaceForTheFirstOutputAlone", 1 << 20, 0, (1 << 20) - 2 * 4096,
                "not enough space in '"},
        RoomRow{"TooFewFiles", 1 << 20, 3, 3, "no room for new files in '"}),
    test::RowName());

} // namespace
} // namespace kuzo
