// What a killed run left, settled by the user's next run after another user changed it: the
// settling acts only on files that the user owns, or on a file system that keeps no owners on any,
// and only on those that match what the run recorded; anything else it leaves, says so once, and
// says nothing of it again. The leftovers are made by a kill: on ext4, whose swap of two names
// strace takes away (renameat2 fails as on a file system without it), and on FAT as it is. Needs
// root, to make the users and the disks.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Disk;
using test::DiskKind;
using Names = std::vector<std::string>;

const std::string WadName = FullWadName;
const std::string ObbName = FullEditionObbName();

// Runs kuzo-cli as the user, under strace when `faults` are given, which the user's strace puts
// into the user's own process.
test::CliResult RunAs(const test::OtherUser& user, const std::string& folder,
                      const std::vector<std::string>& args,
                      const std::vector<std::string>& faults = {}) {
    std::vector<std::string> under = {"setpriv", "--reuid=" + std::to_string(user.Uid()),
                                      "--regid=" + std::to_string(user.Gid()), "--init-groups",
                                      "--"};
    if (!faults.empty()) {
        under.insert(under.end(), {"strace", "-f", "-qq"});
        under.insert(under.end(), faults.begin(), faults.end());
    }
    return test::RunCli({.args = args, .workingDir = folder, .under = under});
}

// The swap of two names taken away, the process killed at the first removal: the one of the old
// file's second name once the new obb has its name. The calls traced go to `trace`.
std::vector<std::string> KilledAfterNaming(const std::string& trace) {
    return {"-o", trace,
            "-e", "trace=renameat2,unlinkat,linkat,renameat",
            "-e", "inject=renameat2:error=EINVAL",
            "-e", "inject=unlinkat:signal=SIGKILL:when=1"};
}

// The hidden names that the trace shows, in the order of their first call.
Names HiddenNamesIn(const std::string& trace) {
    Names names;
    const std::string text = test::ReadText(trace);
    const std::regex hidden(R"(\.kuzo-[0-9a-f]{8}\.part)");
    for (auto at = std::sregex_iterator(text.begin(), text.end(), hidden);
         at != std::sregex_iterator(); ++at) {
        if (std::find(names.begin(), names.end(), at->str()) == names.end()) {
            names.push_back(at->str());
        }
    }
    return names;
}

Names KuzoNames(const std::string& folder) {
    Names hidden;
    for (const std::string& name : test::Listing(folder)) {
        if (test::IsKuzoHidden(name)) {
            hidden.push_back(name);
        }
    }
    return hidden;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

struct NeighbourRow {
    const char* name;
    mode_t folderMode; // 02775: the user's group's; 01777: everyone's, with the sticky bit
    // What the other user does to the folder after the kill; the old obb's second name and the
    // new obb's staged name are given.
    std::string (*change)(const std::string& old, const std::string& staged);
    std::string line; // the line that the next run says once, OLD standing for the second name
    bool obbIsOurs;   // the obb's name holds a file of the user's after the next run
    bool theirsStays; // the other user's file stays where that user put it
};

void PrintTo(const NeighbourRow& row, std::ostream* os) {
    *os << row.name;
}

class KilledRunThatANeighbourChanged : public ::testing::TestWithParam<NeighbourRow> {};

// The user builds the obb over an old one and is killed with the new obb under its name and the
// old one still under its second name, recorded. The other user changes the folder. The next run
// settles only what is the user's and as recorded, and says the line once; the run after it says
// nothing more.
TEST_P(KilledRunThatANeighbourChanged, IsSettledOnlyWhereTheFilesAreTheUsersAndAsRecorded) {
    const NeighbourRow& row = GetParam();
    Disk disk(DiskKind::Ext4, {.forEveryUser = true});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::OtherUser user;
    KUZO_SKIP_UNLESS_MADE(user);
    test::OtherUser other{{&user}};
    KUZO_SKIP_UNLESS_MADE(other);
    if (test::FindProgram("strace").empty()) {
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    }
    const std::string dir = disk.Path("shared/");
    ASSERT_EQ(::mkdir(dir.c_str(), row.folderMode), 0);
    ASSERT_EQ(::chown(dir.c_str(), 0, user.Gid()), 0);
    ASSERT_EQ(::chmod(dir.c_str(), row.folderMode), 0);
    const test::Bytes wad = test::WadBytes(3000);
    test::WriteFile(dir + WadName, wad);
    test::WriteFile(dir + ObbName, std::string("the old obb"));
    for (const std::string& name : {WadName, ObbName}) {
        user.Own(dir + name, 0644);
    }
    const test::TempDir traces;
    ASSERT_EQ(::chmod(traces.Dir().c_str(), 0777), 0);

    const test::CliResult killed = RunAs(user, dir, {"build", "--overwrite", WadName},
                                         KilledAfterNaming(traces.Path("trace")));
    ASSERT_EQ(killed.status, 128 + 9) << killed.err;
    const Names left = KuzoNames(dir);
    ASSERT_EQ(left.size(), 2u); // the record and the old obb's second name
    const std::string old = left[0].ends_with(".old") ? left[0] : left[1];
    const Names staged = HiddenNamesIn(traces.Path("trace"));
    ASSERT_EQ(staged.size(), 1u);
    const std::string change = row.change(old, staged[0]);
    ASSERT_EQ(other.Run({"sh", "-c", change}, dir).status, 0) << change;

    const test::CliResult next = RunAs(user, dir, {"build", "--no-overwrite", WadName});
    const test::CliResult after = RunAs(user, dir, {"build", "--no-overwrite", WadName});

    std::string line = row.line;
    if (const std::size_t at = line.find("OLD"); at != std::string::npos) {
        line.replace(at, 3, old);
    }
    EXPECT_EQ(Count(next.out, "\n" + line + "\n"), 1u) << next.out;
    EXPECT_EQ(next.out.find("has its old file back"), std::string::npos) << next.out;
    EXPECT_EQ(after.status, 1) << after.err;
    EXPECT_EQ(after.out.find("Settled"), std::string::npos) << after.out;
    EXPECT_EQ(after.out.find(old), std::string::npos) << after.out;
    EXPECT_EQ(after.out.find("another file"), std::string::npos) << after.out;
    struct stat obb {};
    ASSERT_EQ(::lstat((dir + ObbName).c_str(), &obb), 0);
    EXPECT_EQ(obb.st_uid == user.Uid(), row.obbIsOurs);
    EXPECT_EQ(test::ReadFile(dir + ObbName), test::ObbHolding(wad));
    const std::string theirs = row.theirsStays ? (row.folderMode == 01777 ? staged[0] : old) : "";
    if (!theirs.empty()) {
        struct stat planted {};
        ASSERT_EQ(::lstat((dir + theirs).c_str(), &planted), 0);
        EXPECT_EQ(planted.st_uid, other.Uid());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, KilledRunThatANeighbourChanged,
    ::testing::Values(
        // The other user's bytes under the old obb's second name, and no obb: the next run leaves
        // them there and builds the obb afresh.
        NeighbourRow{"InAGroupsFolderTheirBytesAsTheOldFile", 02775,
                     [](const std::string& old, const std::string&) {
                         return "echo 'theirs, 13 b' > x && mv -f x " + old + " && rm -f " +
                                ObbName;
                     },
                     "'OLD' is not the old file of '" + ObbName +
                         "' that a stopped run kept: it is left as it is",
                     true, true},
        // A file of the other user's under the name at which the new obb was staged, which no
        // longer tells anything: the new obb is known by what the record says of it.
        NeighbourRow{"InAStickyFolderTheirFileAtTheStagedName", 01777,
                     [](const std::string&, const std::string& staged) { return ": > " + staged; },
                     "Settled what earlier runs left: 1 old file removed, 11 bytes", true, true}),
    test::RowName());

const std::string Unpack = WadName + ".unpack.bat";
const std::string Pack = WadName + ".pack.bat";

struct CardRow {
    const char* name;
    DiskKind disk;
    std::string call; // killed as it enters the `when`th call of this kind
    int when;
    std::string settled; // the next run's line
    bool newWad;         // the WAD is the new one once the folder is settled
};

void PrintTo(const CardRow& row, std::ostream* os) {
    *os << row.name;
}

class KilledRunOnACardOfRoots : public ::testing::TestWithParam<CardRow> {};

// A card that root mounted for every user, where every file shows as root's, the user's own too.
// The user's extraction over earlier outputs is killed while its old files are kept under second
// names, recorded: the user's next run settles them all the same, by what the records say.
TEST_P(KilledRunOnACardOfRoots, IsSettledByTheUsersNextRun) {
    const CardRow& row = GetParam();
    Disk disk(row.disk, {.forEveryUser = true});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::OtherUser user;
    KUZO_SKIP_UNLESS_MADE(user);
    if (test::FindProgram("strace").empty()) {
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    }
    const std::string dir = disk.Dir();
    const test::Bytes wad = test::WadBytes(30'000);
    test::WriteFile(dir + "game.obb", test::ObbHolding(wad, WadName));
    for (const std::string& name : {WadName, Unpack, Pack}) {
        test::WriteFile(dir + name, std::string("old ") + (name == WadName ? "wad" : "script"));
    }

    const test::CliResult killed =
        RunAs(user, dir, {"extract", "--overwrite", "game.obb"},
              {"-o", "/dev/null", "-e", "trace=" + row.call, "-e",
               "inject=" + row.call + ":signal=SIGKILL:when=" + std::to_string(row.when)});
    ASSERT_EQ(killed.status, 128 + 9) << killed.err;
    const Names left = KuzoNames(dir);
    ASSERT_TRUE(std::any_of(left.begin(), left.end(),
                            [](const std::string& name) { return name.ends_with(".move"); }));
    struct stat record {};
    ASSERT_EQ(::stat((dir + left.front()).c_str(), &record), 0);
    ASSERT_NE(record.st_uid, user.Uid()) << "the card shows the user's files as the user's";

    const test::CliResult next = RunAs(user, dir, {"extract", "--no-overwrite", "game.obb"});

    EXPECT_EQ(next.status, 1) << next.err;
    EXPECT_NE(next.out.find("\n" + row.settled + "\n"), std::string::npos) << next.out;
    EXPECT_EQ(test::Listing(dir), (Names{WadName, Pack, Unpack, "game.obb"}));
    if (row.newWad) {
        EXPECT_EQ(test::ReadFile(dir + WadName), wad);
    } else {
        EXPECT_EQ(test::ReadText(dir + WadName), "old wad");
    }
}

// The unpack script's old file is copied to its second name (the first rename), then the new
// script takes its name (the second); once all are named, the old copies go (the first removal).
INSTANTIATE_TEST_SUITE_P(
    Disks, KilledRunOnACardOfRoots,
    ::testing::Values(
        CardRow{"FatWithACopyKept", DiskKind::Fat, "renameat", 2,
                "Settled what earlier runs left: " + Unpack + " has its old file back", false},
        CardRow{"ExFatWithEveryOutputNamed", DiskKind::ExFat, "unlinkat", 1,
                "Settled what earlier runs left: 2 old files removed, 20 bytes", true}),
    test::RowName());

} // namespace
} // namespace kuzo
