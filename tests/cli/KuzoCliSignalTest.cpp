// kuzo-cli stopped by a signal midway through a copy: every case leaves the old file whole and
// nothing half-written in the folder.
#include "formats/Edition.h"
#include "formats/ObbLayout.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <csignal>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::CliResult;

const std::string WadName = FullWadName;
// Large enough that a signal lands long before the copy could end; sparse, so it costs no disk.
constexpr std::uint32_t BigData = 1'000'000'000;

// A sparse obb whose WAD is BigData bytes of zeros behind the signature.
void WriteBigObb(const std::string& path) {
    const std::string header = ObbHeaderBytes(WadName, BigData);
    Bytes head(header.begin(), header.end());
    const Bytes signature = test::WadBytes(6);
    head.insert(head.end(), signature.begin(), signature.end());
    test::MakeSparseFile(path, static_cast<std::int64_t>(header.size()) + BigData, head);
}

struct SignalRow {
    const char* name;
    const char* command; // "extract" or "build"
    int signal;
    std::string note; // the line on standard error; empty for SIGKILL, which leaves no word
};

void PrintTo(const SignalRow& row, std::ostream* os) {
    *os << row.name;
}

class StopSignal : public ::testing::TestWithParam<SignalRow> {
protected:
    test::TempDir dir;
};

TEST_P(StopSignal, MidwayKeepsTheOldFileAndLeavesNothingHalfWritten) {
    const SignalRow& row = GetParam();
    const bool extract = std::string(row.command) == "extract";
    const std::string source = extract ? "game.obb" : WadName;
    const std::string output = extract ? WadName : FullEditionObbName();
    if (extract) {
        WriteBigObb(dir.Path(source));
    } else {
        test::MakeSparseFile(dir.Path(source), BigData, test::WadBytes(64));
    }
    test::WriteFile(dir.Path(output), std::string("old"));
    const std::vector<std::string> before = test::Listing(dir.Dir());

    test::RunningCli cli({.args = {row.command, "--overwrite", source}, .workingDir = dir.Dir()});
    ASSERT_TRUE(cli.WaitForLine("990000000 Bytes left to copy"));
    cli.Signal(row.signal);
    const CliResult result = cli.Finish();

    EXPECT_EQ(result.status, 128 + row.signal);
    EXPECT_EQ(result.err, row.note);
    EXPECT_TRUE(test::NotEnded(result.out));
    EXPECT_EQ(test::ReadText(dir.Path(output)), "old");
    EXPECT_EQ(test::Listing(dir.Dir()), before);
}

const std::string KeptWad = "Interrupted: 'DATA_ANDROID.WAD' was left as it was\n";

INSTANTIATE_TEST_SUITE_P(
    Signals, StopSignal,
    ::testing::Values(SignalRow{"ExtractInterrupt", "extract", SIGINT, KeptWad},
                      SignalRow{"ExtractTerminate", "extract", SIGTERM, KeptWad},
                      SignalRow{"ExtractHangUp", "extract", SIGHUP, KeptWad},
                      SignalRow{"ExtractKill", "extract", SIGKILL, ""},
                      SignalRow{"BuildTerminate", "build", SIGTERM,
                                "Interrupted: '" + FullEditionObbName() + "' was left as it was\n"},
                      SignalRow{"BuildKill", "build", SIGKILL, ""}),
    test::RowName());

} // namespace
} // namespace kuzo
