// What an output written aside does on POSIX file systems: no name at all while it is written,
// the replaced file's permission bits, and the hidden name where unnamed files cannot be made.
#include "core/StagedOutput.h"
#include "tests/core/StagedWrite.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Listing;
using test::TempDir;
using test::Write;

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
