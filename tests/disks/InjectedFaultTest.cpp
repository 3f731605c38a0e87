// kuzo-cli with a fault that strace puts into one chosen system call: killed between two steps of
// naming its outputs, after which the next run in the folder settles what it left; a step after
// naming that fails, which the log names while the conversion still ends with "End"; a look at
// the source, or a read-back, that fails, which is reported with its own reason. The disks that
// lack the moves which keep an old file reachable in one step (FAT, exFAT, kuzo-faultfs) need root.
#include "files/Folder.h"
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::CliResult;
using test::Disk;
using test::DiskKind;
using test::DiskOptions;
using Names = std::vector<std::string>;

const std::string WadName = FullWadName;
const std::string Unpack = WadName + ".unpack.bat";
const std::string Pack = WadName + ".pack.bat";
const Names Outputs = {WadName, Pack, Unpack, "game.obb"};

// strace running kuzo-cli with the fault in the call: trace only that call, and fault it.
std::vector<std::string> Under(const std::string& call, const std::string& fault,
                               const std::vector<std::string>& more = {}) {
    std::vector<std::string> strace = {"strace", "-f", "-qq", "-o", "/dev/null"};
    strace.insert(strace.end(), more.begin(), more.end());
    strace.insert(strace.end(), {"-e", "trace=" + call, "-e", "inject=" + call + ":" + fault});
    return strace;
}

#define KUZO_SKIP_WITHOUT_STRACE()                                                                 \
    if (test::RunCli({.args = {"--version"}, .under = {"strace", "-o", "/dev/null"}}).status !=    \
        0) {                                                                                       \
        GTEST_SKIP() << "strace cannot run kuzo-cli (Debian package strace)";                      \
    }

// The folder of a row: a disk of its own, or the test's temporary folder.
class Place {
public:
    Place(std::optional<DiskKind> kind, const DiskOptions& options) {
        if (kind) {
            disk_ = std::make_unique<Disk>(*kind, options);
        }
    }
    bool Ready() const { return !disk_ || disk_->Mounted(); }
    std::string Why() const { return disk_ ? disk_->Why() : ""; }
    std::string Dir() const { return disk_ ? disk_->Dir() : plain_.Dir(); }

private:
    test::TempDir plain_;
    std::unique_ptr<Disk> disk_;
};

#define KUZO_SKIP_UNLESS_READY(place)                                                              \
    if (!(place).Ready()) {                                                                        \
        GTEST_SKIP() << (place).Why();                                                             \
    }

// An earlier extraction's WAD and scripts, and an obb whose WAD replaces them.
void OldOutputsAndObb(const std::string& dir, const Bytes& wad) {
    test::WriteFile(dir + WadName, std::string("old wad"));
    test::WriteFile(dir + Unpack, std::string("old script"));
    test::WriteFile(dir + Pack, std::string("old script"));
    test::WriteFile(dir + "game.obb", test::ObbHolding(wad, WadName));
}

struct KillRow {
    const char* name;
    DiskKind disk;
    DiskOptions options;
    std::string call; // killed as it enters the `when`th call of this kind
    int when;
    bool wadAfterKill;   // whether the WAD's name leads to a file right after the kill
    std::string settled; // the line with which the next run settles the folder; empty: none
    bool newWad;         // whether the WAD is the new one once the folder is settled
};

void PrintTo(const KillRow& row, std::ostream* os) {
    *os << row.name;
}

class KilledWhileNaming : public ::testing::TestWithParam<KillRow> {};

// Killed between two steps: every name leads to its old file or its new one, whole, also where
// there are neither swaps of two names nor hard links, where the scripts' old files are kept as
// copies and the WAD, named last, replaces its old file in one rename. The next run settles the
// folder before its checks, with one line, and leaves nothing hidden: each name leads to its old
// file, or to its new one where that had taken it.
TEST_P(KilledWhileNaming, LeavesWholeFilesThatTheNextRunSettles) {
    KUZO_SKIP_WITHOUT_STRACE();
    const KillRow& row = GetParam();
    Place place(row.disk, row.options);
    KUZO_SKIP_UNLESS_READY(place);
    const std::string dir = place.Dir();
    const Bytes wad = test::WadBytes(30'000);
    OldOutputsAndObb(dir, wad);

    const CliResult killed =
        test::RunCli({.args = {"extract", "--overwrite", "game.obb"},
                      .workingDir = dir,
                      .under = Under(row.call, "signal=SIGKILL:when=" + std::to_string(row.when))});

    ASSERT_EQ(killed.status, 128 + 9) << killed.err;
    ASSERT_EQ(test::Exists(dir + WadName), row.wadAfterKill);
    if (row.wadAfterKill) {
        const Bytes now = test::ReadFile(dir + WadName);
        EXPECT_TRUE(now == wad || test::ReadText(dir + WadName) == "old wad");
    }
    for (const std::string& script : {Unpack, Pack}) {
        const std::string text = test::ReadText(dir + script);
        EXPECT_TRUE(text == "old script" || text.find("Torvik") != std::string::npos) << text;
    }

    const CliResult next =
        test::RunCli({.args = {"extract", "--no-overwrite", "game.obb"}, .workingDir = dir});

    EXPECT_EQ(next.status, 1) << next.err;
    if (row.settled.empty()) {
        EXPECT_EQ(next.out.find("Settled"), std::string::npos) << next.out;
    } else {
        EXPECT_NE(next.out.find("\n" + row.settled + "\n"), std::string::npos) << next.out;
    }
    EXPECT_EQ(test::Listing(dir), Outputs);
    if (row.newWad) {
        EXPECT_EQ(test::ReadFile(dir + WadName), wad);
    } else {
        EXPECT_EQ(test::ReadText(dir + WadName), "old wad");
    }
}

const DiskOptions NoExchange{.faultOptions = {"--no-exchange"}};
const DiskOptions NoExchangeNoLink{.faultOptions = {"--no-exchange", "--no-link"}};
constexpr char UnpackBack[] =
    "Settled what earlier runs left: DATA_ANDROID.WAD.unpack.bat has its old file back";
// The old WAD and both old scripts; the old scripts alone.
constexpr char OldFilesRemoved[] = "Settled what earlier runs left: 3 old files removed, 27 bytes";
constexpr char OldScriptsRemoved[] =
    "Settled what earlier runs left: 2 old files removed, 20 bytes";

// The scripts take their names first, the unpack script before the pack script, then the WAD.
INSTANTIATE_TEST_SUITE_P(
    Steps, KilledWhileNaming,
    ::testing::Values(
        // Without hard links a script's old file is copied, and the copy renamed to its second
        // name (the first rename); then the new script takes its name (the second).
        KillRow{"RecordedBeforeTheCopyTookItsName", DiskKind::Faulty, NoExchangeNoLink, "renameat",
                1, true, "", false},
        KillRow{"CopiedBeforeNaming", DiskKind::Faulty, NoExchangeNoLink, "renameat", 2, true,
                UnpackBack, false},
        // The fifth rename is the WAD's, over its old file.
        KillRow{"ScriptsNamedBeforeTheWad", DiskKind::Faulty, NoExchangeNoLink, "renameat", 5, true,
                OldScriptsRemoved, false},
        // A second name by a hard link, then the rename that names the new script.
        KillRow{"LinkedBeforeNaming", DiskKind::Faulty, NoExchange, "renameat", 1, true, UnpackBack,
                false},
        // The first removal after all are named is the unpack script's old file's second name.
        KillRow{"NamedBeforeTheOldFilesWent", DiskKind::Faulty, NoExchange, "unlinkat", 1, true,
                OldFilesRemoved, true},
        KillRow{"CopiedOnFat", DiskKind::Fat, {}, "renameat", 2, true, UnpackBack, false},
        KillRow{"ScriptsNamedBeforeTheWadOnFat",
                DiskKind::Fat,
                {},
                "renameat",
                5,
                true,
                OldScriptsRemoved,
                false},
        // The first removal after all are named is the unpack script's old copy.
        KillRow{"NamedOnExFat", DiskKind::ExFat, {}, "unlinkat", 1, true, OldScriptsRemoved, true}),
    test::RowName());

struct LateRow {
    const char* name;
    std::optional<DiskKind> disk; // none: the test's folder, where names are swapped in one step
    DiskOptions options;
    std::string call;
    std::string fault;
    bool oldFiles;    // the outputs replace an earlier extraction's
    std::string line; // how the line that names the failed step begins, after the folder
    std::string next; // how the next run's line about what was left begins; empty: none
    // How many records of old files stay for the next run, which settles them: that of an old file
    // that could not be removed, or every one when the removals could not be put on the disk,
    // since a power cut could then bring the old files back.
    int recordsKept = 0;
};

void PrintTo(const LateRow& row, std::ostream* os) {
    *os << row.name;
}

class FailedAfterNaming : public ::testing::TestWithParam<LateRow> {};

std::string NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(0666 & ~mask));
    return mode;
}

// Every output has its name and is whole: the conversion ends with "End" and exit status 0, and
// a line says which step failed, on which file and why. What is left for later is settled by the
// next run in the folder.
TEST_P(FailedAfterNaming, IsALineOfTheLogAndTheConversionEnds) {
    KUZO_SKIP_WITHOUT_STRACE();
    const LateRow& row = GetParam();
    Place place(row.disk, row.options);
    KUZO_SKIP_UNLESS_READY(place);
    const std::string dir = place.Dir();
    const Bytes wad = test::WadBytes(30'000);
    if (row.oldFiles) {
        OldOutputsAndObb(dir, wad);
    } else {
        test::WriteFile(dir + "game.obb", test::ObbHolding(wad, WadName));
    }

    const CliResult result = test::RunCli({.args = {"extract", "--overwrite", "game.obb"},
                                           .workingDir = dir,
                                           .under = Under(row.call, row.fault)});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(test::Ended(result.out));
    EXPECT_NE(result.out.find("\n" + row.line), std::string::npos) << result.out;
    EXPECT_EQ(test::ReadFile(dir + WadName), wad);
    const Names left = test::Listing(dir);
    EXPECT_EQ(std::count_if(left.begin(), left.end(),
                            [](const std::string& name) { return name.ends_with(".move"); }),
              row.recordsKept)
        << ::testing::PrintToString(left);

    const CliResult next =
        test::RunCli({.args = {"extract", "--no-overwrite", "game.obb"}, .workingDir = dir});

    EXPECT_EQ(next.status, 1) << next.err;
    if (!row.next.empty()) {
        EXPECT_NE(next.out.find("\n" + row.next), std::string::npos) << next.out;
    }
    EXPECT_EQ(test::Listing(dir), Outputs);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FailedAfterNaming,
    ::testing::Values(LateRow{"RemovingTheOldFileUnderTheStagedName",
                              std::nullopt,
                              {},
                              "unlinkat",
                              "error=EACCES:when=1",
                              true,
                              "cannot remove '",
                              "Removed an unfinished file of an earlier run: .kuzo-"},
                      LateRow{"RemovingTheOldFileUnderASecondName", DiskKind::Faulty, NoExchange,
                              "unlinkat", "error=EACCES:when=1", true, "cannot remove '",
                              "Settled what earlier runs left: 1 old file removed, 7 bytes", 1},
                      LateRow{"ApplyingTheMode",
                              std::nullopt,
                              {},
                              "fchmod",
                              "error=EPERM:when=1",
                              false,
                              "cannot set the permissions of '",
                              ""},
                      // Each record is synced with the folder, then the folder once the outputs
                      // have their names, and once more when the old files are gone: the eighth,
                      // after the three outputs were synced with their rights.
                      LateRow{"SyncingTheFolderOnceTheOldFilesWent", DiskKind::Faulty, NoExchange,
                              "fsync", "error=EIO:when=8", true,
                              "cannot write the folder '.': Input/output error", "", 3}),
    test::RowName());

// Each line names the user's file and the reason; for a removal, the hidden file as well, which
// the user may look for.
TEST(FailedAfterNaming, NamesTheFileAndTheReason) {
    KUZO_SKIP_WITHOUT_STRACE();
    test::TempDir dir;
    const Bytes wad = test::WadBytes(30'000);
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(wad, WadName));
    // The WAD is the first to be sealed, which gives it its rights.
    const CliResult mode = test::RunCli({.args = {"extract", "game.obb"},
                                         .workingDir = dir.Dir(),
                                         .under = Under("fchmod", "error=EPERM:when=1")});
    EXPECT_NE(mode.out.find("\ncannot set the permissions of '" + WadName + "' to " +
                            NewFileMode() + ": Operation not permitted; it keeps 0600\n"),
              std::string::npos)
        << mode.out;
    struct stat info {};
    ASSERT_EQ(::stat(dir.Path(WadName).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    const CliResult removal = test::RunCli({.args = {"extract", "--overwrite", "game.obb"},
                                            .workingDir = dir.Dir(),
                                            .under = Under("unlinkat", "error=EACCES:when=1")});
    const Names left = test::Listing(dir.Dir());
    ASSERT_EQ(left.size(), 5u);
    ASSERT_TRUE(IsHiddenName(left[0])) << left[0];
    EXPECT_NE(removal.out.find("\ncannot remove '" + left[0] + "', the old file of '" + WadName +
                               "': Permission denied\n"),
              std::string::npos)
        << removal.out;
}

// Every look at the open source fails (the first, by its name, passes): the copy goes through the
// buffer, and the check that the WAD kept its size reports the look's own failure.
TEST(FailedLook, AtTheSourceIsReportedWithItsReason) {
    KUZO_SKIP_WITHOUT_STRACE();
    test::TempDir dir;
    test::WriteFile(dir.Path(WadName), test::WadBytes(30'000));

    const CliResult result =
        test::RunCli({.args = {"build", dir.Path(WadName)},
                      .under = Under("%fstat", "error=EIO:when=2+", {"-P", dir.Path(WadName)})});

    EXPECT_EQ(result.status, 3);
    EXPECT_NE(
        result.err.find("cannot read the size of '" + dir.Path(WadName) + "': Input/output error"),
        std::string::npos)
        << result.err;
    EXPECT_EQ(test::Listing(dir.Dir()), Names{WadName});
}

// A read-back that the system refuses is a failure with the system's reason, never a check that
// was silently left out; the folder stays as it was.
TEST(FailedReadBack, IsReportedWithItsReason) {
    KUZO_SKIP_WITHOUT_STRACE();
    test::TempDir dir;
    OldOutputsAndObb(dir.Dir(), test::WadBytes(30'000));
    const Names before = test::Listing(dir.Dir());

    const CliResult result =
        test::RunCli({.args = {"extract", "--overwrite", "--verify", "game.obb"},
                      .workingDir = dir.Dir(),
                      .under = Under("fadvise64", "error=EIO")});

    EXPECT_EQ(result.status, 3);
    EXPECT_NE(
        result.err.find("\ncannot read '" + WadName + "' back from the disk: Input/output error\n"),
        std::string::npos)
        << result.err;
    EXPECT_EQ(test::Listing(dir.Dir()), before);
    EXPECT_EQ(test::ReadText(dir.Path(WadName)), "old wad");
}

} // namespace
} // namespace kuzo
