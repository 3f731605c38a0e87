// What a later run makes of the record of a kept old file that a run left when it was stopped
// for good between two of its steps: the record is written by KeptOldFile itself, while the new
// file waits under its staged name, then the folder is left as the run would have left it at that
// step, or as a neighbour changed it since.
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
    void Copy() const { std::filesystem::copy_file(dir.Path("x.wad"), dir.Path(old)); }
    void Name() const { std::filesystem::rename(dir.Path(staged), dir.Path("x.wad")); }
    void Write(const std::string& name, const std::string& bytes) const {
        test::WriteFile(dir.Path(name), bytes);
    }
};

struct RecordRow {
    const char* name;
    void (*stop)(const StoppedRun& run); // what the run did after its record was written
    bool held;                           // the run still lives
    bool namesOnly; // the record is of names alone, as earlier versions wrote it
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
    const std::string staged = NewHiddenName();
    test::WriteFile(dir.Path(staged), std::string("new"));
    Folder folder;
    folder.Open(dir.Dir());
    KeptOldFile kept;
    kept.Record(folder, "x.wad", staged);
    const Names recorded = test::Listing(dir.Dir());
    ASSERT_EQ(recorded.size(), 3u);
    const std::string record = KeptNamesOf(recorded[0]) ? recorded[0] : recorded[1];
    ASSERT_TRUE(KeptNamesOf(record)) << record;
    if (row.namesOnly) {
        test::WriteFile(dir.Path(record),
                        "Kuzo: the old file of an output, kept under a second name\n" +
                            std::string("x.wad\0", 6) + staged + std::string(1, '\0'));
    }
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

// Each row: what the run did, whether it lives, whether its record is of names alone; what is
// restored, how many old files go, how many problems are said; the names left and what x.wad holds.
INSTANTIATE_TEST_SUITE_P(
    Stops, KeptOldFileRecord,
    ::testing::Values(
        RecordRow{"BeforeTheOldFileSteppedAside",
                  [](const StoppedRun&) {},
                  false,
                  false,
                  {},
                  0,
                  0,
                  {"x.wad", "staged"},
                  "old"},
        RecordRow{"WithTheNameFree",
                  [](const StoppedRun& run) { run.StepAside(); },
                  false,
                  false,
                  {"x.wad"},
                  0,
                  0,
                  {"x.wad", "staged"},
                  "old"},
        RecordRow{"WithTheOldFileUnderBothNames",
                  [](const StoppedRun& run) { run.Link(); },
                  false,
                  false,
                  {"x.wad"},
                  0,
                  0,
                  {"x.wad", "staged"},
                  "old"},
        RecordRow{"WithACopyOfTheOldFile",
                  [](const StoppedRun& run) { run.Copy(); },
                  false,
                  false,
                  {"x.wad"},
                  0,
                  0,
                  {"x.wad", "staged"},
                  "old"},
        RecordRow{"AfterTheNewFileTookTheName",
                  [](const StoppedRun& run) {
                      run.StepAside();
                      run.Name();
                  },
                  false,
                  false,
                  {},
                  1,
                  0,
                  {"x.wad"},
                  "new"},
        RecordRow{"WhileItsRunLives",
                  [](const StoppedRun& run) { run.StepAside(); },
                  true,
                  false,
                  {},
                  0,
                  0,
                  {"record", "old", "staged"},
                  ""},
        // Said once: the record goes, and the files stay as they are.
        RecordRow{"AndAnotherFileTookTheName",
                  [](const StoppedRun& run) {
                      run.StepAside();
                      run.Write("x.wad", "theirs");
                  },
                  false,
                  false,
                  {},
                  0,
                  1,
                  {"x.wad", "old", "staged"},
                  "theirs"},
        RecordRow{"AndOtherBytesTookTheOldFilesSecondName",
                  [](const StoppedRun& run) {
                      run.StepAside();
                      run.Write(run.old, "odd");
                  },
                  false,
                  false,
                  {},
                  0,
                  1,
                  {"old", "staged"},
                  ""},
        // The staged name says nothing: the new file is known by its mark wherever it stands.
        RecordRow{"AfterTheNewFileTookTheNameAndAFileItsStagedName",
                  [](const StoppedRun& run) {
                      run.StepAside();
                      run.Name();
                      run.Write(run.staged, "");
                  },
                  false,
                  false,
                  {},
                  1,
                  0,
                  {"x.wad", "staged"},
                  "new"},
        RecordRow{"WithARecordThatLeadsOutOfTheFolder",
                  [](const StoppedRun& run) {
                      run.StepAside();
                      std::string bytes = test::ReadText(run.dir.Path(run.record));
                      bytes.replace(bytes.find("x.wad"), 5, "../x.wad");
                      run.Write(run.record, bytes);
                  },
                  false,
                  false,
                  {},
                  0,
                  0,
                  {"record", "old", "staged"},
                  ""},
        RecordRow{"BeforeItsRecordWasWhole",
                  [](const StoppedRun& run) { test::ResizeFile(run.dir.Path(run.record), 10); },
                  false,
                  false,
                  {},
                  0,
                  0,
                  {"x.wad", "staged"},
                  "old"},
        RecordRow{"OfAnEarlierVersionWithTheNameFree",
                  [](const StoppedRun& run) { run.StepAside(); },
                  false,
                  true,
                  {"x.wad"},
                  0,
                  0,
                  {"x.wad", "staged"},
                  "old"},
        RecordRow{"OfAnEarlierVersionAfterTheNewFileTookTheName",
                  [](const StoppedRun& run) {
                      run.StepAside();
                      run.Name();
                  },
                  false,
                  true,
                  {},
                  1,
                  0,
                  {"x.wad"},
                  "new"}),
    test::RowName());

} // namespace
} // namespace kuzo
