// kuzo-cli on the file systems of cards and sticks, through the FUSE drivers that stand in for the
// kernel's: FAT and exFAT, which ignore letter case and have neither hard links nor a move that
// refuses a taken name, and NTFS; and on kuzo-faultfs, which lacks the kinds of moves that a test
// takes away and fails a rename once. Every case leaves old files whole and nothing half-written.
#include "files/Folder.h"
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/OtherUser.h"
#include "tests/support/Platform.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::CliResult;
using test::Disk;
using test::DiskKind;
using test::DiskOptions;
using test::Listing;

using Names = std::vector<std::string>;

const std::string WadName = FullWadName;
const std::string Unpack = WadName + ".unpack.bat";
const std::string Pack = WadName + ".pack.bat";

struct DiskRow {
    const char* name;
    DiskKind kind;
    DiskOptions options{};
};

void PrintTo(const DiskRow& row, std::ostream* os) {
    *os << row.name;
}

// Without a name in the listing, a file is no leftover of Kuzo's.
bool AnyHiddenFile(const std::string& folder) {
    const Names names = Listing(folder);
    return std::any_of(names.begin(), names.end(), test::IsKuzoHidden);
}

struct SelfNameRow {
    const char* name;
    DiskKind kind;
    std::string obb;    // the obb's name
    std::string stored; // the name that it stores, the same but for letter case
};

void PrintTo(const SelfNameRow& row, std::ostream* os) {
    *os << row.name;
}

class CaseOnlySelfName : public ::testing::TestWithParam<SelfNameRow> {};

// x.obb stores the name X.OBB. The file system takes both spellings for one file but gives each a
// number of its own: the extraction must still see that it would write onto its source.
TEST_P(CaseOnlySelfName, IsRefusedAndTheObbStaysWhole) {
    const SelfNameRow& row = GetParam();
    Disk disk(row.kind);
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    const Bytes obb = test::ObbHolding(test::WadBytes(100), row.stored);
    test::WriteFile(disk.Path(row.obb), obb);

    const CliResult result =
        test::RunCli({.args = {"extract", "--overwrite", row.obb}, .workingDir = disk.Dir()});

    EXPECT_EQ(result.status, 3);
    // The source is named as it was given, relative to the disk's folder.
    EXPECT_NE(result.err.find("it is the source file '" + row.obb + "'"), std::string::npos)
        << result.err;
    EXPECT_EQ(test::ReadFile(disk.Path(row.obb)), obb);
    EXPECT_EQ(Listing(disk.Dir()), Names{row.obb});
}

// fusefat takes no name outside ASCII, so the other alphabets are shown on exFAT, whose up-case
// table covers them.
INSTANTIATE_TEST_SUITE_P(Disks, CaseOnlySelfName,
                         ::testing::Values(SelfNameRow{"Fat", DiskKind::Fat, "x.obb", "X.OBB"},
                                           SelfNameRow{"ExFat", DiskKind::ExFat, "x.obb", "X.OBB"},
                                           SelfNameRow{"ExFatCyrillic", DiskKind::ExFat,
                                                       "\xD1\x8F.obb", "\xD0\xAF.OBB"},
                                           SelfNameRow{"ExFatGreekWithTonos", DiskKind::ExFat,
                                                       "\xCE\xAC.obb", "\xCE\x86.OBB"},
                                           SelfNameRow{"ExFatVietnamese", DiskKind::ExFat,
                                                       "\xE1\xBA\xA1.obb", "\xE1\xBA\xA0.OBB"}),
                         test::RowName());

struct SpelledFolderRow {
    const char* name;
    DiskKind kind;
    bool build; // a build whose obb would take the source's name, else an extraction
};

void PrintTo(const SpelledFolderRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputDirSpelledInCapitals : public ::testing::TestWithParam<SpelledFolderRow> {};

// -C names the source's own folder in capitals, which FUSE's FAT and exFAT drivers number apart
// from its own spelling: the folders themselves must tell that the output would be the source.
// The source stays whole, the run says why it refused, and the driver lives on.
TEST_P(OutputDirSpelledInCapitals, IsTheSourcesFolderAndTheSourceStaysWhole) {
    const SpelledFolderRow& row = GetParam();
    Disk disk(row.kind);
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::MakeFolder(disk.Path("sub"));
    // A build of a file that is no WAD names its obb after the non-standard edition, which is the
    // source's own name here; an extraction writes the name that the obb stores.
    const std::string source = row.build ? NonWadObbName : "x.obb";
    const Bytes bytes =
        row.build ? test::PatternBytes(100) : test::ObbHolding(test::WadBytes(100), "X.OBB");
    test::WriteFile(disk.Path("sub/" + source), bytes);

    const CliResult result = test::RunCli(
        {.args = {row.build ? "build" : "extract", "--overwrite", "-C", "SUB", "sub/" + source},
         .workingDir = disk.Dir()});

    if (row.build) {
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find("\nOutput file is the source file. Exiting...\n"),
                  std::string::npos)
            << result.out;
    } else {
        EXPECT_EQ(result.status, 3);
        EXPECT_NE(result.err.find("cannot write 'SUB/X.OBB': it is the source file 'sub/x.obb', "
                                  "which is being read"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_EQ(Listing(disk.Path("sub")), Names{source});
    disk.Remount();
    EXPECT_EQ(test::ReadFile(disk.Path("sub/" + source)), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Disks, OutputDirSpelledInCapitals,
    ::testing::Values(SpelledFolderRow{"ExtractionOnFat", DiskKind::Fat, false},
                      SpelledFolderRow{"BuildOnFat", DiskKind::Fat, true},
                      SpelledFolderRow{"ExtractionOnExFat", DiskKind::ExFat, false},
                      SpelledFolderRow{"BuildOnExFat", DiskKind::ExFat, true}),
    test::RowName());

class ConcurrentRuns : public ::testing::TestWithParam<DiskRow> {};

// Several runs at once whose obbs store one name, none told to replace: in every round exactly one
// says "End" and its WAD is the one under the name; the others keep it and say no more.
TEST_P(ConcurrentRuns, NeverHaveTwoWinners) {
    Disk disk(GetParam().kind, GetParam().options);
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    constexpr int Runs = 5;
    constexpr int Rounds = 40;
    Names obbs;
    for (int run = 0; run < Runs; ++run) {
        obbs.push_back("run" + std::to_string(run) + ".obb");
        test::WriteFile(disk.Path(obbs.back()),
                        test::ObbHolding(test::PatternBytes(4000, static_cast<std::uint8_t>(run))));
    }
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::unique_ptr<test::RunningCli>> running;
        for (const std::string& obb : obbs) {
            running.push_back(std::make_unique<test::RunningCli>(
                test::CliRun{.args = {"extract", obb}, .workingDir = disk.Dir()}));
        }
        int winners = 0;
        int winner = -1;
        for (int run = 0; run < Runs; ++run) {
            const CliResult result = running[static_cast<std::size_t>(run)]->Finish();
            if (test::Ended(result.out)) {
                ++winners;
                winner = run;
                EXPECT_EQ(result.status, 0);
            } else {
                EXPECT_EQ(result.status, 1) << result.err;
            }
        }
        ASSERT_EQ(winners, 1) << "round " << round;
        EXPECT_EQ(test::ReadFile(disk.Path(WadName)),
                  test::PatternBytes(4000, static_cast<std::uint8_t>(winner)));
        EXPECT_FALSE(AnyHiddenFile(disk.Dir()));
        test::RemoveFile(disk.Path(WadName));
    }
}

INSTANTIATE_TEST_SUITE_P(Disks, ConcurrentRuns,
                         ::testing::Values(DiskRow{"ExFat", DiskKind::ExFat},
                                           DiskRow{
                                               "WithoutNoReplaceMovesOrHardLinks",
                                               DiskKind::Faulty,
                                               {.faultOptions = {"--no-noreplace", "--no-link"}}}),
                         test::RowName());

class KilledRun : public ::testing::TestWithParam<DiskRow> {};

// A run killed during its copy leaves a hidden file on a file system that makes no file without a
// name; the next run in that folder removes it, says so, and has the room for its own.
TEST_P(KilledRun, LeavesAFileThatTheNextRunRemoves) {
    Disk disk(GetParam().kind, GetParam().options);
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(30'000'000)));

    test::RunningCli killed({.args = {"extract", "game.obb"}, .workingDir = disk.Dir()});
    ASSERT_TRUE(killed.WaitForLine("20000000 Bytes left to copy"));
    killed.Signal(SIGKILL);
    EXPECT_EQ(killed.Finish().status, 128 + SIGKILL);
    const Names left = Listing(disk.Dir());
    ASSERT_EQ(left.size(), 2u);
    ASSERT_TRUE(IsHiddenName(left[0])) << left[0];

    const CliResult next =
        test::RunCli({.args = {"extract", "game.obb"}, .workingDir = disk.Dir()});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_NE(next.out.find("Removed an unfinished file of an earlier run: " + left[0] + ", "),
              std::string::npos)
        << next.out;
    EXPECT_EQ(Listing(disk.Dir()), (Names{WadName, Pack, Unpack, "game.obb"}));
}

INSTANTIATE_TEST_SUITE_P(Disks, KilledRun,
                         ::testing::Values(DiskRow{"Ntfs", DiskKind::Ntfs, {.bytes = 128 << 20}},
                                           DiskRow{"Fat", DiskKind::Fat, {.bytes = 128 << 20}}),
                         test::RowName());

// exFAT with 32 KiB clusters: the WAD fits, but each script takes a cluster too, and those are
// not there. The extraction stops before it writes anything.
TEST(BigClusters, LeaveNoRoomForTheScriptsAndNothingIsWritten) {
    Disk disk(DiskKind::ExFat, {.cluster = "32K"});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    constexpr std::uint64_t Cluster = 32 << 10;
    struct statvfs space {};
    ASSERT_EQ(::statvfs(disk.Dir().c_str(), &space), 0);
    // An obb and its WAD of k clusters each, with less than two clusters left beside them.
    const std::uint64_t k = space.f_bavail * space.f_frsize / (2 * Cluster);
    const std::size_t wad = static_cast<std::size_t>(k * Cluster - 64);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(wad)));

    const CliResult result =
        test::RunCli({.args = {"extract", "game.obb"}, .workingDir = disk.Dir()});

    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("not enough space in '.'"), std::string::npos) << result.err;
    // kuzo-cli's own way out comes last.
    EXPECT_TRUE(result.err.ends_with(" or write elsewhere with -C DIR\n")) << result.err;
    EXPECT_EQ(Listing(disk.Dir()), Names{"game.obb"});
}

// ext4 keeps a fifth of its blocks for root (mkfs.ext4 -m 20). With fewer free for a user than the
// WAD takes, though enough with root's, check and extract run as that user say that the room is
// lacking, before anything is written.
TEST(ReservedBlocks, AreNoRoomForAUser) {
    const test::OtherUser user;
    KUZO_SKIP_UNLESS_MADE(user);
    Disk disk(DiskKind::Ext4, {.reservedPercent = 20});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    // The user reaches the disk's folder and writes in it.
    const std::string holder = disk.Dir().substr(0, disk.Dir().rfind('/', disk.Dir().size() - 2));
    ASSERT_EQ(::chmod(holder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(disk.Dir().c_str(), user.Uid(), user.Gid()), 0);
    constexpr std::size_t Wad = 4 << 20;
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(Wad)));
    struct statvfs space {};
    ASSERT_EQ(::statvfs(disk.Dir().c_str(), &space), 0);
    // Half the WAD free for the user.
    const int filler = ::open(disk.Path("filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(filler, 0);
    ASSERT_EQ(
        ::fallocate(filler, 0, 0, static_cast<off_t>(space.f_bavail * space.f_frsize - Wad / 2)),
        0);
    ::close(filler);
    ASSERT_EQ(::statvfs(disk.Dir().c_str(), &space), 0);
    ASSERT_LT(space.f_bavail * space.f_frsize, Wad);
    ASSERT_GT(space.f_bfree * space.f_frsize, 2 * Wad) << "root's blocks would take the WAD";
    const Names before = Listing(disk.Dir());

    const test::UserRun check = user.Run({test::CliProgramPath(), "check", "game.obb"}, disk.Dir());
    const test::UserRun extract =
        user.Run({test::CliProgramPath(), "extract", "game.obb"}, disk.Dir());

    EXPECT_EQ(check.status, 1) << check.said;
    EXPECT_NE(check.said.find("Check: not enough space in '.'"), std::string::npos) << check.said;
    EXPECT_EQ(extract.status, 3) << extract.said;
    EXPECT_NE(extract.said.find("not enough space in '.'"), std::string::npos) << extract.said;
    EXPECT_EQ(Listing(disk.Dir()), before);
}

struct RollbackRow {
    const char* name;
    std::vector<std::string> lacking; // the kinds of moves that the file system lacks
    bool oldFiles;                    // the outputs replace files of an earlier extraction
    bool folderSyncFails = false;     // every name is taken, and then the folder's sync fails
    // The WAD, named last, replaced its old file in one rename that nothing can undo: every output
    // keeps its name, and the failure says so.
    bool keepsTheNewFiles = false;
};

void PrintTo(const RollbackRow& row, std::ostream* os) {
    *os << row.name;
}

class FailedName : public ::testing::TestWithParam<RollbackRow> {};

// The second output's name cannot be taken, or the folder cannot be synced once all took theirs:
// the names that the outputs took are given back, so that the old WAD and its old scripts are
// whole, and nothing new is left, whichever way the file system lets the outputs replace a file;
// but where neither a swap nor a hard link keeps the old WAD, the folder's failed sync after the
// WAD replaced it leaves every output new, and nothing hidden.
TEST_P(FailedName, GivesEveryNameBack) {
    const RollbackRow& row = GetParam();
    std::vector<std::string> options = row.lacking;
    options.push_back(row.folderSyncFails ? "--fail-folder-sync-after=" + WadName
                                          : "--fail-rename-to=" + Pack);
    Disk disk(DiskKind::Faulty, {.faultOptions = options});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    const std::string failure =
        row.folderSyncFails
            ? "cannot write the folder '.': Input/output error" +
                  std::string(row.keepsTheNewFiles ? "; the outputs have taken their names, and "
                                                     "the files that they replaced are gone"
                                                   : "")
            : "cannot write '" + Pack + "': Input/output error";
    const Bytes wad = test::WadBytes(3000);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(wad));
    Names before = {"game.obb"};
    if (row.oldFiles) {
        for (const std::string& name : {WadName, Unpack, Pack}) {
            test::WriteFile(disk.Path(name), "old " + name);
        }
        before = {WadName, Pack, Unpack, "game.obb"};
    }

    const CliResult result =
        test::RunCli({.args = {"extract", "--overwrite", "game.obb"}, .workingDir = disk.Dir()});

    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find(failure), std::string::npos) << result.err;
    EXPECT_EQ(Listing(disk.Dir()), before);
    if (row.keepsTheNewFiles) {
        EXPECT_EQ(test::ReadFile(disk.Path(WadName)), wad);
        for (const std::string& name : {Unpack, Pack}) {
            EXPECT_NE(test::ReadText(disk.Path(name)).find("Torvik"), std::string::npos) << name;
        }
    } else if (row.oldFiles) {
        for (const std::string& name : {WadName, Unpack, Pack}) {
            EXPECT_EQ(test::ReadText(disk.Path(name)), "old " + name);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FailedName,
    ::testing::Values(RollbackRow{"SwappedInOneStep", {}, true},
                      RollbackRow{"KeptUnderASecondName", {"--no-exchange"}, true},
                      RollbackRow{"KeptAsCopies", {"--no-exchange", "--no-link"}, true},
                      RollbackRow{"NewNames", {}, false},
                      RollbackRow{"NewNamesTakenInTurn", {"--no-noreplace", "--no-link"}, false},
                      RollbackRow{"SwappedBeforeAFailedFolderSync", {}, true, true},
                      RollbackRow{"LinkedBeforeAFailedFolderSync", {"--no-exchange"}, true, true},
                      RollbackRow{"CopiedAndReplacedBeforeAFailedFolderSync",
                                  {"--no-exchange", "--no-link"},
                                  true,
                                  true,
                                  true},
                      RollbackRow{"NewNamesBeforeAFailedFolderSync", {}, false, true}),
    test::RowName());

} // namespace
} // namespace kuzo
