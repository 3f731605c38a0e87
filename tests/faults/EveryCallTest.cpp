// kuzo-cli under a fault at each of its file system calls in turn, as SQLite tests its own I/O:
// strace makes the Nth call of one kind fail with EIO, and with ENOSPC where the call writes or
// creates, or kills kuzo-cli as it makes it, for every N of every kind of call that a clean run of
// the conversion makes with main on its stack (TracedCalls), on ext4, on exFAT, and on FAT over
// earlier outputs (the replacing, with a smaller WAD, since fusefat writes slowly). After each run
// the folder is judged by the rules of JudgedConversion. The cases run side by side, four workers
// each on a disk of its own.
#include "tests/disks/Disk.h"
#include "tests/faults/JudgedConversion.h"
#include "tests/faults/SideBySide.h"
#include "tests/faults/TracedCalls.h"
#include "tests/support/Expectations.h"

#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sys/stat.h>

namespace kuzo {
namespace {

using test::Disk;
using test::DiskKind;
using test::JudgedConversion;

// Those that write or create, which a full disk can fail.
const std::set<std::string> WritingCalls = {
    "openat",   "write",  "pwrite64",  "fsync",     "fdatasync", "sync_file_range", "renameat2",
    "renameat", "linkat", "ftruncate", "fallocate", "splice",    "copy_file_range", "mkdirat"};

struct Fault {
    const char* name;
    const char* inject; // what strace's inject= does at the call
    const char* reason; // the words that a failure must report
};

const Fault InputOutputError{"EIO", "error=EIO", "Input/output error"};
const Fault NoSpace{"ENOSPC", "error=ENOSPC", "No space left on device"};
// Delivered as the call is entered, so that the call itself never runs.
const Fault Kill{"SIGKILL", "signal=SIGKILL", ""};

// One run: the Nth call of its kind since kuzo-cli started meets the fault.
struct Case {
    test::TracedCall at;
    const Fault* fault;

    std::string Name() const {
        return at.call + " #" + std::to_string(at.n) + " " + fault->name + " (" + at.line + ")";
    }
};

struct SweepRow {
    const char* name;
    test::ConversionRow conversion;
    DiskKind disk;
    // fusefat writes a few tens of megabytes a second: there the WAD is one copy chunk.
    std::size_t wadBytes = JudgedConversion::WadBytes;
};

void PrintTo(const SweepRow& row, std::ostream* os) {
    *os << row.name;
}

class EveryCall : public ::testing::TestWithParam<SweepRow> {};

TEST_P(EveryCall, LeavesTheFolderWholeOrAsItWas) {
    // Each worker on a disk of its own: a FUSE driver serves one call at a time.
    constexpr int Workers = 4;
    std::vector<std::unique_ptr<Disk>> disks;
    for (int worker = 0; worker < Workers; ++worker) {
        disks.push_back(std::make_unique<Disk>(
            GetParam().disk, test::DiskOptions{.bytes = 128 << 20, .inMemory = true}));
        KUZO_SKIP_UNLESS_MOUNTED_DISK(*disks.back());
    }
    const std::string strace = test::FindProgram("strace");
    if (strace.empty()) {
        GTEST_SKIP() << "strace is missing (Debian package strace)";
    }
    // exfat-fuse and fusefat can neither swap two names nor make hard links.
    const JudgedConversion conversion(GetParam().conversion,
                                      GetParam().disk != DiskKind::Ext4
                                          ? JudgedConversion::Moves::RenameOnly
                                          : JudgedConversion::Moves::SwapOrLink,
                                      GetParam().wadBytes);
    // A folder below the top, where ext4 keeps lost+found.
    std::vector<std::string> folders;
    for (const auto& disk : disks) {
        folders.push_back(disk->Path("w/"));
        ASSERT_EQ(::mkdir(folders.back().c_str(), 0755), 0);
        conversion.Prepare(folders.back(), {});
    }
    const test::FolderState before = conversion.Read(folders[0]);
    test::FolderState held;

    // The clean run, traced with the stack of each call.
    const test::TempDir traces;
    const test::CliResult clean =
        test::RunCli({.args = conversion.Args(),
                      .workingDir = folders[0],
                      .under = test::TraceWithStacks(strace, traces.Path("clean"))});
    ASSERT_EQ(conversion.Judge(folders[0], clean, false, before, "", held), "") << clean.err;
    const std::vector<test::TracedCall> calls =
        test::CallsOfMain(test::ReadText(traces.Path("clean")));
    ASSERT_FALSE(calls.empty())
        << "no call with main on its stack: is kuzo-cli built with symbols?";
    conversion.Prepare(folders[0], held);

    std::vector<Case> cases;
    for (const test::TracedCall& call : calls) {
        for (const Fault* fault : {&InputOutputError, &NoSpace, &Kill}) {
            if (fault != &NoSpace || WritingCalls.contains(call.call)) {
                cases.push_back({call, fault});
            }
        }
    }
    const std::vector<std::string> broken = test::RunSideBySide<std::string>(
        folders, cases.size(), [&](const std::string& folder, std::size_t i) {
            const Case& at = cases[i];
            const test::CliResult run =
                test::RunCli({.args = conversion.Args(),
                              .workingDir = folder,
                              .under = test::FaultAt(strace, at.at, at.fault->inject)});
            test::FolderState now;
            const std::string verdict = conversion.Judge(folder, run, run.status == 128 + SIGKILL,
                                                         before, at.fault->reason, now);
            conversion.Prepare(folder, now);
            return verdict.empty() ? verdict : at.Name() + ": " + verdict;
        });
    RecordProperty("cases", static_cast<int>(cases.size()));
    EXPECT_TRUE(broken.empty()) << test::Summary(broken, cases.size());
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, EveryCall,
    ::testing::Values(
        SweepRow{"ExtractionOnExt4", test::Extraction, DiskKind::Ext4},
        SweepRow{"ExtractionOverEarlierOnExt4", test::ExtractionOverEarlier, DiskKind::Ext4},
        SweepRow{"BuildOnExt4", test::Build, DiskKind::Ext4},
        SweepRow{"BuildOverEarlierOnExt4", test::BuildOverEarlier, DiskKind::Ext4},
        SweepRow{"ExtractionOnExFat", test::Extraction, DiskKind::ExFat},
        SweepRow{"ExtractionOverEarlierOnExFat", test::ExtractionOverEarlier, DiskKind::ExFat},
        SweepRow{"BuildOnExFat", test::Build, DiskKind::ExFat},
        SweepRow{"BuildOverEarlierOnExFat", test::BuildOverEarlier, DiskKind::ExFat},
        SweepRow{"ExtractionOverEarlierOnFat", test::ExtractionOverEarlier, DiskKind::Fat, 300'000},
        SweepRow{"BuildOverEarlierOnFat", test::BuildOverEarlier, DiskKind::Fat, 300'000}),
    test::RowName());

} // namespace
} // namespace kuzo
