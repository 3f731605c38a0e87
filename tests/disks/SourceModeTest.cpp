// How open the outputs are, against the file that they are made from: an obb or a WAD of the
// user's that the group or others may not read gives outputs that they may not read, new ones and
// those that replace a file of the user's own, as a copy by cp would be. kuzo-cli runs as a user
// made for the test (umask 002, as for a user with a group of their own), in a folder of that
// user's group on ext4, and a member of the group tries to read what it wrote. Needs root.
#include "convert/BatchFiles.h"
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using Names = std::vector<std::string>;

const std::string WadName = FullWadName;

struct ModeRow {
    const char* name;
    bool build; // the obb from a WAD, else the WAD and its scripts from an obb
    mode_t source;
    mode_t old;   // the mode of the user's own file under each output's name; 0: none
    mode_t given; // what each output must get; a new file gets 0664 under the runs' umask
};

void PrintTo(const ModeRow& row, std::ostream* os) {
    *os << row.name;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The user who converts and a member of that user's group, on an ext4 disk, with a folder of the
// group (02775) that both may write.
class GroupFolderOnExt4 : public ::testing::Test {
protected:
    void SetUp() override {
        KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
        KUZO_SKIP_UNLESS_MADE(user);
        KUZO_SKIP_UNLESS_MADE(member);
        // The folder that holds the disk's mount point, which is root's alone.
        ASSERT_EQ(::chmod((disk.Dir() + "..").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
        ASSERT_EQ(::chown(dir.c_str(), 0, user.Gid()), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 02775), 0);
    }

    // A file of the user's, with the mode.
    void PutOwn(const std::string& path, const test::Bytes& bytes, mode_t mode) {
        test::WriteFile(path, bytes);
        ASSERT_EQ(::chown(path.c_str(), user.Uid(), user.Gid()), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    }

    // kuzo-cli as the user in the group's folder, under the umask of a user with a group of
    // their own.
    test::UserRun Convert(const std::vector<std::string>& args) {
        std::vector<std::string> command = {"sh", "-c", "umask 002 && exec \"$0\" \"$@\"",
                                            test::CliProgramPath()};
        command.insert(command.end(), args.begin(), args.end());
        return user.Run(command, dir);
    }

    test::Disk disk{test::DiskKind::Ext4};
    const std::string dir = disk.Path("group/");
    const test::Bytes wad = test::WadBytes(5000);
    test::OtherUser user;
    test::OtherUser member{{&user}};
};

class OutputRights : public GroupFolderOnExt4, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(OutputRights, AreNoMoreOpenThanTheSource) {
    const ModeRow& row = GetParam();
    const std::string source = row.build ? WadName : "x.obb";
    PutOwn(dir + source, row.build ? wad : test::ObbHolding(wad), row.source);
    const Names outputs = row.build
                              ? Names{FullEditionObbName()}
                              : Names{WadName, WadName + ".unpack.bat", WadName + ".pack.bat"};
    if (row.old != 0) {
        for (const std::string& output : outputs) {
            PutOwn(dir + output, test::Bytes{'o', 'l', 'd'}, row.old);
        }
    }

    const test::UserRun run = Convert({row.build ? "build" : "extract", "--overwrite", source});

    ASSERT_EQ(run.status, 0) << run.said;
    for (const std::string& output : outputs) {
        EXPECT_EQ(ModeOf(dir + output), row.given) << output;
        EXPECT_EQ(member.CanRead(dir + output), (row.given & 040) != 0) << output;
    }
}

// Each row fails when the source no longer limits the outputs, but for those whose source gives
// the group and others all that the output would get; those fail when the limit takes the place
// of the rights that the replaced file passes on.
INSTANTIATE_TEST_SUITE_P(
    Conversions, OutputRights,
    ::testing::Values(ModeRow{"PrivateObbGivesPrivateNewFiles", false, 0600, 0, 0600},
                      ModeRow{"ObbForTheGroupGivesNewFilesForTheGroup", false, 0640, 0, 0640},
                      ModeRow{"ObbForAllGivesNewFilesForAll", false, 0644, 0, 0644},
                      ModeRow{"PrivateObbOverFilesForTheGroup", false, 0600, 0640, 0600},
                      ModeRow{"PrivateObbOverFilesForAll", false, 0600, 0666, 0600},
                      ModeRow{"ObbForTheGroupOverFilesForAll", false, 0640, 0666, 0640},
                      ModeRow{"ObbForAllOverFilesForTheGroup", false, 0644, 0640, 0640},
                      ModeRow{"ObbForAllOverFilesThatAllWrite", false, 0644, 0666, 0644},
                      ModeRow{"PrivateWadGivesAPrivateNewObb", true, 0600, 0, 0600},
                      ModeRow{"WadForTheGroupGivesANewObbForTheGroup", true, 0640, 0, 0640},
                      ModeRow{"WadForAllGivesANewObbForAll", true, 0644, 0, 0644},
                      ModeRow{"PrivateWadOverAnObbForTheGroup", true, 0600, 0640, 0600},
                      ModeRow{"PrivateWadOverAnObbForAll", true, 0600, 0666, 0600},
                      ModeRow{"WadForTheGroupOverAnObbForAll", true, 0640, 0666, 0640},
                      ModeRow{"WadForAllOverAnObbForTheGroup", true, 0644, 0640, 0640},
                      ModeRow{"WadForAllOverAnObbThatAllWrite", true, 0644, 0666, 0644}),
    test::RowName());

// Another member of the group plants, in the group's folder, a hard link of the user's private
// WAD (where fs.protected_hardlinks is 0, anyone may link any file; a link has no owner of its
// own, so root makes it here). The user builds it: the obb is as private as the WAD, and the
// planter cannot read it.
TEST_F(GroupFolderOnExt4, AHardLinkOfAPrivateWadBuildsAPrivateObb) {
    const std::string own = disk.Path("home/");
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(::chown(own.c_str(), user.Uid(), user.Gid()), 0);
    PutOwn(own + "mine.WAD", wad, 0600);
    ASSERT_EQ(::link((own + "mine.WAD").c_str(), (dir + WadName).c_str()), 0);

    const test::UserRun run = Convert({"build", WadName});

    ASSERT_EQ(run.status, 0) << run.said;
    const std::string obb = dir + FullEditionObbName();
    EXPECT_EQ(ModeOf(obb), 0600u);
    EXPECT_FALSE(member.CanRead(obb));
    EXPECT_EQ(test::ReadFile(obb), test::ObbHolding(wad));
}

} // namespace
} // namespace kuzo
