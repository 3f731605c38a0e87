// kuzo-cli in a folder with the sticky bit, as /tmp or a shared drop folder, where the system lets
// only the owner of a file, or of the folder, remove or replace it. Another user's file at an
// output's name is one that the user cannot replace: `check` says so, and the conversion refuses
// it before it copies anything, for the same reason. Needs root, to make the users.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using Names = std::vector<std::string>;

const std::string WadName = FullWadName;
const std::string Unpack = WadName + ".unpack.bat";
const std::string ObbName = FullEditionObbName();

struct StickyRow {
    const char* name;
    bool build;          // the WAD is built into an obb, else the obb is extracted
    std::string planted; // the output's name at which a file stands
    bool others;         // the file is the other user's, else the user's own
    bool folderOfUsers;  // the user owns the folder, else root does
    bool refused;
};

void PrintTo(const StickyRow& row, std::ostream* os) {
    *os << row.name;
}

class StickyFolder : public ::testing::TestWithParam<StickyRow> {
protected:
    void SetUp() override {
        KUZO_SKIP_UNLESS_MADE(user);
        KUZO_SKIP_UNLESS_MADE(other);
        ASSERT_EQ(::chmod(holder.Dir().c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(dir.c_str(), 01777), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 01777), 0);
        if (GetParam().folderOfUsers) {
            ASSERT_EQ(::chown(dir.c_str(), user.Uid(), user.Gid()), 0);
        }
    }

    test::UserRun Run(const std::string& command, const std::string& source) {
        std::vector<std::string> args = {test::CliProgramPath(), command};
        if (command != "check") {
            args.push_back("--overwrite");
        }
        args.push_back(source);
        return user.Run(args, dir);
    }

    test::TempDir holder;
    const std::string dir = holder.Path("drop/");
    test::OtherUser user;
    test::OtherUser other;
};

// What check foresees, the conversion meets before its copy: the refusal names the file and the
// reason, the other user's file stays as it was and nothing new is left; every other case converts.
TEST_P(StickyFolder, RefusesAnotherUsersFileInCheckAndBeforeTheCopy) {
    const StickyRow& row = GetParam();
    // Three copy chunks, so that a refusal after the copy would show its progress lines.
    const test::Bytes wad = test::WadBytes(25'000'000);
    const std::string source = row.build ? WadName : "x.obb";
    test::WriteFile(dir + source, row.build ? wad : test::ObbHolding(wad, WadName));
    user.Own(dir + source, 0644);
    test::WriteFile(dir + row.planted, std::string("planted"));
    (row.others ? other : user).Own(dir + row.planted, 0644);
    const Names before = test::Listing(dir);
    const std::string refusal = "cannot write '" + row.planted +
                                "': Operation not permitted (another user's file in a folder "
                                "with the sticky bit)";

    const test::UserRun check = Run("check", source);
    const test::UserRun conversion = Run(row.build ? "build" : "extract", source);

    const std::string verdict = row.build ? "Check: would not build" : "Check: would not extract";
    if (row.refused) {
        EXPECT_EQ(check.status, 1) << check.said;
        EXPECT_NE(check.said.find("\nCheck: " + refusal + "\n" + verdict + "\n"), std::string::npos)
            << check.said;
        EXPECT_EQ(conversion.status, 3) << conversion.said;
        EXPECT_NE(conversion.said.find(refusal), std::string::npos) << conversion.said;
        EXPECT_EQ(conversion.said.find("Bytes left to copy"), std::string::npos) << conversion.said;
        EXPECT_EQ(test::ReadText(dir + row.planted), "planted");
        EXPECT_EQ(test::Listing(dir), before);
    } else {
        EXPECT_EQ(check.status, 0) << check.said;
        EXPECT_EQ(conversion.status, 0) << conversion.said;
        EXPECT_NE(test::ReadText(dir + row.planted), "planted");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, StickyFolder,
    ::testing::Values(StickyRow{"AnotherUsersWad", false, WadName, true, false, true},
                      StickyRow{"AnotherUsersScript", false, Unpack, true, false, true},
                      StickyRow{"AnotherUsersObb", true, ObbName, true, false, true},
                      StickyRow{"TheUsersOwnWad", false, WadName, false, false, false},
                      StickyRow{"AnotherUsersWadInTheUsersFolder", false, WadName, true, true,
                                false}),
    test::RowName());

} // namespace
} // namespace kuzo
