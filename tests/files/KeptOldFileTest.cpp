// What a later run makes of the record of a kept old file that a run left when it was stopped
// for good between two of its steps: the record is written by KeptOldFile itself, then the folder
// is left as the run would have left it at that step.
#include "files/KeptOldFile.h"

#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::TempDir;
using Names = std::vector<std::string>;

// The names of one run's files, and what the run had done when it stopped.
struct StoppedRun {
    const TempDir& dir;
    std::string record;
    std::string old;
    std::string staged;

    void StepAside() const { std::filesystem::rename(dir.Path("x.wad"), dir.Path(old)); }
    void Link() const { test::MakeHardLink(dir.Path("x.wad"), dir.Path(old)); }
    void Write(const std::string& name, const std::string& bytes) const {
        test::WriteFile(dir.Path(name), bytes);
    }
};

struct RecordRow {
    const char* name;
    void (*stop)(const StoppedRun& run); // what the run did after its record was written
    bool held;                           // the run still lives
    Names restored;
    int removed;
    std::size_t problems;
    Names after;     // "record", "old" and "staged" stand for the run's hidden names
    std::string wad; // what x.wad holds afterwards; empty: nothing
};

void PrintTo(const RecordRow& row, std::ostream* os) {
    *os << row.name;
}

class KeptOldFileRecord : public ::testing::TestWithParam<RecordRow> {};

TEST_P(KeptOldFileRecord, IsSettledOnlyWhereItsRunIsGoneAndTheFolderSaysHow) {
    const RecordRow& row = GetParam();
    TempDir dir;
    test::WriteFile(dir.Path("x.wad"), std::string("old"));
    Folder folder;
    folder.Open(dir.Dir());
    KeptOldFile kept;
    const std::string staged = NewHiddenName();
    kept.Record(folder, "x.wad", staged);
    const Names recorded = test::Listing(dir.Dir());
    ASSERT_EQ(recorded.size(), 2u);
    const std::string record = recorded[0] == "x.wad" ? recorded[1] : recorded[0];
    const StoppedRun run{dir, record, kept.Name(), staged};
    if (!row.held) {
        kept.Leave();
    }
    row.stop(run);

    Folder later;
    later.Open(dir.Dir());
    const SettledFiles settled = SettleKeptOldFiles(later);

    EXPECT_EQ(settled.restored, row.restored);
    EXPECT_EQ(settled.removed, row.removed);
    EXPECT_EQ(settled.removedBytes, row.removed * 3);
    EXPECT_EQ(settled.problems.size(), row.problems)
        << (settled.problems.empty() ? "" : settled.problems[0]);
    Names after;
    for (const std::string& name : row.after) {
        after.push_back(name == "record"   ? record
                        : name == "old"    ? kept.Name()
                        : name == "staged" ? staged
                                           : name);
    }
    std::sort(after.begin(), after.end());
    EXPECT_EQ(test::Listing(dir.Dir()), after);
    if (!row.wad.empty()) {
        EXPECT_EQ(test::ReadText(dir.Path("x.wad")), row.wad);
    }
    EXPECT_FALSE(test::Exists(dir.Path("../x.wad")));
}

INSTANTIATE_TEST_SUITE_P(
    Stops, KeptOldFileRecord,
    ::testing::Values(RecordRow{"BeforeTheOldFileSteppedAside",
                                [](const StoppedRun&) {},
                                false,
                                {},
                                0,
                                0,
                                {"x.wad"},
                                "old"},
                      RecordRow{"WithTheNameFree",
                                [](const StoppedRun& run) { run.StepAside(); },
                                false,
                                {"x.wad"},
                                0,
                                0,
                                {"x.wad"},
                                "old"},
                      RecordRow{"WithTheOldFileUnderBothNames",
                                [](const StoppedRun& run) { run.Link(); },
                                false,
                                {"x.wad"},
                                0,
                                0,
                                {"x.wad"},
                                "old"},
                      RecordRow{"AfterTheNewFileTookTheName",
                                [](const StoppedRun& run) {
                                    run.StepAside();
                                    run.Write("x.wad", "new");
                                },
                                false,
                                {},
                                1,
                                0,
                                {"x.wad"},
                                "new"},
                      RecordRow{"WhileItsRunLives",
                                [](const StoppedRun& run) { run.StepAside(); },
                                true,
                                {},
                                0,
                                0,
                                {"record", "old"},
                                ""},
                      RecordRow{"AndAnotherFileTookTheName",
                                [](const StoppedRun& run) {
                                    run.StepAside();
                                    run.Write(run.staged, "new");
                                    run.Write("x.wad", "theirs");
                                },
                                false,
                                {},
                                0,
                                1,
                                {"x.wad", "record", "old", "staged"},
                                "theirs"},
                      RecordRow{"WithARecordThatLeadsOutOfTheFolder",
                                [](const StoppedRun& run) {
                                    run.StepAside();
                                    std::string bytes = test::ReadText(run.dir.Path(run.record));
                                    bytes.replace(bytes.find("x.wad"), 5, "../x.wad");
                                    run.Write(run.record, bytes);
                                },
                                false,
                                {},
                                0,
                                0,
                                {"record", "old"},
                                ""},
                      RecordRow{"BeforeItsRecordWasWhole",
                                [](const StoppedRun& run) {
                                    test::ResizeFile(run.dir.Path(run.record), 10);
                                },
                                false,
                                {},
                                0,
                                0,
                                {"x.wad"},
                                "old"}),
    test::RowName());

} // namespace
} // namespace kuzo
