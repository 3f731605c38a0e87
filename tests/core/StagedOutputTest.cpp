/*
 * Checks that bytes given to an output stay away from its final name until Commit, and that
 * Discard or a refused Begin leaves the folder as it was. The tests that write hand the output a
 * path and bytes through Write, then commit or discard, and compare the folder's listing and the
 * file's text. Commit's argument says whether something already at the name may be replaced. The
 * two refusal tests call Begin directly with a byte count, since there the failure has to come
 * before any data.
 */
#include "core/StagedOutput.h"

#include "tests/core/StagedWrite.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::TempDir;

using test::Listing;
using test::Write;

TEST(StagedOutput, AnExistingFileStaysWholeUntilTheCommitAndADiscardLeavesNothing) {
    TempDir dir;
    test::WriteFile(dir.Path("old.wad"), std::string("old bytes"));
    StagedOutput output;
    Write(output, dir.Path("old.wad"), "new");
    EXPECT_EQ(test::ReadText(dir.Path("old.wad")), "old bytes");
    output.Discard();
    EXPECT_EQ(test::ReadText(dir.Path("old.wad")), "old bytes");
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"old.wad"});
    EXPECT_EQ(output.Target(), dir.Path("old.wad"));
}

// A refused commit must leave the output open with its bytes intact: the second Commit, now
// allowed to replace, publishes the same "mine" without another write.
TEST(StagedOutput, ANameTakenMeanwhileIsKeptUnlessTheCommitMayReplace) {
    TempDir dir;
    StagedOutput output;
    Write(output, dir.Path("x.wad"), "mine");
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));
    EXPECT_FALSE(output.Commit(false));
    EXPECT_TRUE(output.IsOpen());
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "theirs");
    ASSERT_TRUE(output.Commit(true));
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "mine");
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"x.wad"});
}

struct NodeRow {
    const char* name;
    // What the platform or account must support for this node to be made; the test skips when it
    // is lacking.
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
    // Has to exist before the node is made, because the symbolic link row points at it. Its text
    // would change if the output were written through the link.
    test::WriteFile(elsewhere.Path("target"), std::string("elsewhere"));
    GetParam().make(dir.Path("x.wad"), elsewhere);
    StagedOutput output;
    Write(output, dir.Path("x.wad"), "new");
    ASSERT_TRUE(output.Commit(true));

    // Reading the text back is not enough, since a link that was written through would also read
    // as "new". The kind of the node and the untouched target tell the two apart.
    EXPECT_TRUE(test::IsRegularFile(dir.Path("x.wad")));
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(elsewhere.Path("target")), "elsewhere");
    // Covers the dangling link: writing through it would create "missing" in this folder, while
    // the text of "target" would stay the same.
    EXPECT_EQ(Listing(elsewhere.Dir()), std::vector<std::string>{"target"});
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

TEST(StagedOutput, AFolderAtTheNameIsAFailureBeforeAnythingIsWritten) {
    TempDir dir;
    test::MakeFolder(dir.Path("x.wad"));
    StagedOutput output;
    test::ExpectFailure([&] { output.Begin(dir.Path("x.wad"), 3); }, test::FolderInTheWay.number,
                        "cannot open '" + dir.Path("x.wad") +
                            "' for writing: " + test::FolderInTheWay.text);
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"x.wad"});
}

TEST(StagedOutput, TooLittleFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    // The disk holds at most 1 << 20 = 1048576 bytes, so the 2000000 asked for below cannot fit
    // whatever the file system takes for itself.
    test::MountedFolder disk(1 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    // Read before Begin, because the expected message quotes this number exactly.
    const std::int64_t free = disk.FreeBytes();
    StagedOutput output;
    test::ExpectFailure([&] { output.Begin(disk.Path("big.wad"), 2'000'000); },
                        test::NoSpace.number,
                        "not enough space in '" + disk.Dir() + "': 2000000 bytes needed, " +
                            std::to_string(free) + " free");
    EXPECT_FALSE(output.IsOpen());
    EXPECT_TRUE(Listing(disk.Dir()).empty());
}

} // namespace
} // namespace kuzo
