#include "core/StagedOutput.h"

#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/ObbFiles.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::TempDir;

using test::Listing;

void Write(StagedOutput& output, const std::string& target, const std::string& bytes) {
    output.Begin(target, bytes.size());
    output.File().WriteAll(bytes);
}

TEST(StagedOutput, TheNameAppearsOnlyAtTheCommit) {
    TempDir dir;
    StagedOutput output;
    Write(output, dir.Path("new.wad"), "new bytes");
    // Where the file system can, the file being written has no name at all.
    EXPECT_TRUE(Listing(dir.Dir()).empty());
    ASSERT_TRUE(output.Commit(false));
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(test::ReadText(dir.Path("new.wad")), "new bytes");
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"new.wad"});
}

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

TEST(StagedOutput, AReplacedFileKeepsItsPermissionsAndItsHardLinksKeepTheOldBytes) {
    TempDir dir;
    TempDir backup;
    test::WriteFile(dir.Path("x.wad"), std::string("old"));
    ASSERT_EQ(::chmod(dir.Path("x.wad").c_str(), 0640), 0);
    ASSERT_EQ(::link(dir.Path("x.wad").c_str(), backup.Path("x.wad").c_str()), 0);
    StagedOutput output;
    Write(output, dir.Path("x.wad"), "new");
    ASSERT_TRUE(output.Commit(true));

    struct stat info {};
    ASSERT_EQ(::stat(dir.Path("x.wad").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(backup.Path("x.wad")), "old");
}

struct NodeRow {
    const char* name;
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
    TempDir dir;
    TempDir elsewhere;
    test::WriteFile(elsewhere.Path("target"), std::string("elsewhere"));
    GetParam().make(dir.Path("x.wad"), elsewhere);
    StagedOutput output;
    Write(output, dir.Path("x.wad"), "new");
    ASSERT_TRUE(output.Commit(true));

    struct stat info {};
    ASSERT_EQ(::lstat(dir.Path("x.wad").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), "new");
    EXPECT_EQ(test::ReadText(elsewhere.Path("target")), "elsewhere");
    EXPECT_EQ(Listing(elsewhere.Dir()), std::vector<std::string>{"target"});
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeAtTheName,
    ::testing::Values(
        NodeRow{"SymbolicLink",
                [](const std::string& path, const TempDir& elsewhere) {
                    ASSERT_EQ(::symlink(elsewhere.Path("target").c_str(), path.c_str()), 0);
                }},
        NodeRow{"DanglingLink",
                [](const std::string& path, const TempDir& elsewhere) {
                    ASSERT_EQ(::symlink(elsewhere.Path("missing").c_str(), path.c_str()), 0);
                }},
        NodeRow{"Fifo", [](const std::string& path,
                           const TempDir&) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }}),
    test::RowName());

TEST(StagedOutput, AFolderAtTheNameIsAFailureBeforeAnythingIsWritten) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.Path("x.wad").c_str(), 0755), 0);
    StagedOutput output;
    test::ExpectFailure([&] { output.Begin(dir.Path("x.wad"), 3); }, EISDIR,
                        "cannot open '" + dir.Path("x.wad") + "' for writing: Is a directory");
    EXPECT_FALSE(output.IsOpen());
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"x.wad"});
}

TEST(StagedOutput, TooLittleFreeSpaceIsRefusedBeforeAnythingIsWritten) {
    test::MountedFolder disk(1 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    const std::int64_t free = disk.FreeBytes();
    StagedOutput output;
    test::ExpectFailure([&] { output.Begin(disk.Path("big.wad"), 2'000'000); }, ENOSPC,
                        "not enough space in '" + disk.Dir() + "': 2000000 bytes needed, " +
                            std::to_string(free) + " free");
    EXPECT_FALSE(output.IsOpen());
    EXPECT_TRUE(Listing(disk.Dir()).empty());
}

// Some file systems (FAT on a card reader, some network file systems) make no file without a name,
// and without /proc such a file could not be given one: the output is then written under a short
// hidden name, which a long output name does not lengthen and which a discard removes. The child
// hides /proc in a mount namespace of its own, which needs root.
TEST(StagedOutputDeathTest, WithoutUnnamedFilesAHiddenNameStandsInAndIsRemoved) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "hiding /proc in a mount namespace needs root";
    }
    TempDir dir;
    const std::string longName = std::string(240, 'n') + ".WAD";
    const auto fallback = [&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
            std::_Exit(2);
        }
        StagedOutput output;
        Write(output, dir.Path(longName), "new");
        const std::vector<std::string> during = Listing(dir.Dir());
        const bool hidden =
            during.size() == 1 && during[0].starts_with(".kuzo-") && during[0].size() < 24;
        const bool committed = output.Commit(false) &&
                               Listing(dir.Dir()) == std::vector<std::string>{longName} &&
                               test::ReadText(dir.Path(longName)) == "new";
        Write(output, dir.Path("other.WAD"), "discarded");
        output.Discard();
        const bool discarded = Listing(dir.Dir()) == std::vector<std::string>{longName};
        std::_Exit(hidden && committed && discarded ? 0 : 1);
    };
    EXPECT_EXIT(fallback(), ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kuzo
