#include "convert/OutputFolder.h"

#include "files/KeptOldFile.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/RecordingHost.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::RecordingHost;
using test::TempDir;

// A file of the output "name" that a run stepped aside and kept under a second name, as the run
// left it when it was killed: with the new file under the name, or with the name free (and the
// new file, unfinished, gone as LeaveUnfinishedFiles's go).
void LeaveKeptOldFile(const TempDir& dir, const std::string& name, bool newFileTookTheName) {
    test::WriteFile(dir.Path(name), std::string("old"));
    const std::string staged = NewHiddenName();
    test::WriteFile(dir.Path(staged), std::string("new"));
    Folder folder;
    folder.Open(dir.Dir());
    KeptOldFile kept;
    kept.Record(folder, name, staged);
    std::filesystem::rename(dir.Path(name), dir.Path(kept.Name()));
    if (newFileTookTheName) {
        std::filesystem::rename(dir.Path(staged), dir.Path(name));
    } else {
        std::filesystem::remove(dir.Path(staged));
    }
}

void LeaveUnfinishedFiles(const TempDir& dir, int count, std::size_t bytes) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, ".kuzo-%08x.part", static_cast<unsigned>(i));
        test::WriteFile(dir.Path(name), Bytes(bytes, 1));
    }
}

struct LeftRow {
    const char* name;
    void (*leave)(const TempDir& dir); // what earlier runs left in the folder
    std::vector<std::string> lines;
};

void PrintTo(const LeftRow& row, std::ostream* os) {
    *os << row.name;
}

class WhatEarlierRunsLeft : public ::testing::TestWithParam<LeftRow> {};

// However many files earlier runs left, one line says what was settled and one what was removed,
// the settled first, so that a window's log gets two lines, not thousands.
TEST_P(WhatEarlierRunsLeft, IsSettledAndRemovedWithALineEach) {
    TempDir dir;
    GetParam().leave(dir);
    ConversionState state;
    RecordingHost host;
    state.SourceFolder.Open(dir.Dir());
    PrepareOutputs(state, host);
    EXPECT_EQ(host.Log(), GetParam().lines);
    for (const std::string& name : test::Listing(dir.Dir())) {
        EXPECT_FALSE(name.starts_with(".kuzo-")) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WhatEarlierRunsLeft,
    ::testing::Values(
        LeftRow{"OneUnfinishedFile",
                [](const TempDir& dir) { LeaveUnfinishedFiles(dir, 1, 1234); },
                {"Removed an unfinished file of an earlier run: .kuzo-00000000.part, 1234 bytes"}},
        LeftRow{"FiveThousandUnfinishedFiles",
                [](const TempDir& dir) { LeaveUnfinishedFiles(dir, 5000, 3); },
                {"Removed 5000 unfinished files of earlier runs, 15000 bytes"}},
        LeftRow{"AKeptOldFileWhoseNameIsFree",
                [](const TempDir& dir) { LeaveKeptOldFile(dir, "x.wad", false); },
                {"Settled what earlier runs left: x.wad has its old file back"}},
        LeftRow{"KeptOldFilesAndUnfinishedFiles",
                [](const TempDir& dir) {
                    LeaveKeptOldFile(dir, "a.wad", false);
                    LeaveKeptOldFile(dir, "b.wad", false);
                    LeaveKeptOldFile(dir, "c.wad", true);
                    LeaveKeptOldFile(dir, "d.wad", true);
                    LeaveUnfinishedFiles(dir, 2, 10);
                },
                {"Settled what earlier runs left: a.wad, b.wad have their old files back; 2 old "
                 "files removed, 6 bytes",
                 "Removed 2 unfinished files of earlier runs, 20 bytes"}}),
    test::RowName());

} // namespace
} // namespace kuzo
