// A power cut after each step of a conversion, on kuzo-faultfs as a disk that loses its cache: the
// bytes that were not synced and the changes of names that their folder's sync did not reach are
// gone when the disk is mounted again. A clean run counts the steps (each change of a name or an
// attribute, each sync) and ends with the cut at the unmount, after "End"; then the power goes
// right after the first step, the second, and so on to the last. After each cut the folder is
// judged by the rules of JudgedConversion, as after a kill. Each conversion runs on a disk with
// every kind of move, as ext4 has them, and on one without swaps, moves that refuse a taken name
// or hard links, as exFAT and FAT.
#include "tests/disks/Disk.h"
#include "tests/faults/JudgedConversion.h"
#include "tests/support/Expectations.h"

#include <gtest/gtest.h>
#include <sstream>

namespace kuzo {
namespace {

using test::Disk;
using test::DiskKind;
using test::JudgedConversion;

struct CutRow {
    const char* name;
    test::ConversionRow conversion;
    std::vector<std::string> moves; // the kinds of moves that the disk lacks
};

void PrintTo(const CutRow& row, std::ostream* os) {
    *os << row.name;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

class PowerCut : public ::testing::TestWithParam<CutRow> {};

TEST_P(PowerCut, AfterEachStepLeavesEveryNameWhole) {
    const CutRow& row = GetParam();
    Disk disk(DiskKind::Faulty, {.faultOptions = row.moves});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    const JudgedConversion conversion(row.conversion, row.moves.empty()
                                                          ? JudgedConversion::Moves::SwapOrLink
                                                          : JudgedConversion::Moves::RenameOnly);
    conversion.Prepare(disk.Dir(), {});
    const test::FolderState before = conversion.Read(disk.Dir());
    test::FolderState held;

    // A run whose power goes right after the given step; none: at the unmount after the run.
    const auto cut = [&](const std::string& step, std::vector<std::string>& steps) {
        const test::TempDir keep;
        std::vector<std::string> options = row.moves;
        options.push_back("--power-cut=" + keep.Dir());
        if (!step.empty()) {
            options.push_back("--cut-after=" + step);
        }
        disk.Remount(options);
        const test::CliResult run =
            test::RunCli({.args = conversion.Args(), .workingDir = disk.Dir()});
        disk.Remount(row.moves);
        steps = Lines(test::ReadText(keep.Path("steps")));
        return run;
    };

    std::vector<std::string> steps;
    const test::CliResult clean = cut("", steps);
    ASSERT_TRUE(disk.Mounted()) << disk.Why();
    ASSERT_EQ(clean.status, 0) << clean.err;
    ASSERT_FALSE(steps.empty());
    std::vector<std::string> broken;
    if (const std::string verdict = conversion.Judge(disk.Dir(), clean, true, before, "", held);
        !verdict.empty()) {
        broken.push_back("cut after \"End\": " + verdict);
    }
    conversion.Prepare(disk.Dir(), held);
    const std::vector<std::string> cleanSteps = steps;
    for (std::size_t step = 1; step <= cleanSteps.size(); ++step) {
        const test::CliResult run = cut(std::to_string(step), steps);
        const std::string verdict = conversion.Judge(disk.Dir(), run, true, before, "", held);
        if (!verdict.empty()) {
            broken.push_back("cut after step " + cleanSteps[step - 1] + ": " + verdict);
        }
        conversion.Prepare(disk.Dir(), held);
    }
    RecordProperty("steps", static_cast<int>(cleanSteps.size()));
    EXPECT_TRUE(broken.empty()) << test::Summary(broken, cleanSteps.size() + 1);
}

const std::vector<std::string> AllMoves{};
const std::vector<std::string> MovesOfExFat{"--no-exchange", "--no-noreplace", "--no-link"};

INSTANTIATE_TEST_SUITE_P(
    Conversions, PowerCut,
    ::testing::Values(CutRow{"Extraction", test::Extraction, AllMoves},
                      CutRow{"ExtractionOverEarlier", test::ExtractionOverEarlier, AllMoves},
                      CutRow{"Build", test::Build, AllMoves},
                      CutRow{"BuildOverEarlier", test::BuildOverEarlier, AllMoves},
                      CutRow{"ExtractionWithTheMovesOfExFat", test::Extraction, MovesOfExFat},
                      CutRow{"ExtractionOverEarlierWithTheMovesOfExFat",
                             test::ExtractionOverEarlier, MovesOfExFat},
                      CutRow{"BuildWithTheMovesOfExFat", test::Build, MovesOfExFat},
                      CutRow{"BuildOverEarlierWithTheMovesOfExFat", test::BuildOverEarlier,
                             MovesOfExFat}),
    test::RowName());

} // namespace
} // namespace kuzo
