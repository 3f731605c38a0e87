/*
 * Covers the refusal of an output whose name leads to the file being read, be it the same name, a
 * hard link or a symbolic link. One test body serves the three rows: it makes the links, opens the
 * source and the output folder in a ConversionState, and expects CheckOutputs to fail with EBUSY.
 */
#include "convert/OutputChecks.h"

#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::TempDir;

struct SourceNameRow {
    const char* name;
    const char* path; // a name in the folder that leads to the source file
    bool symbolic;    // the name is a symbolic link
};

void PrintTo(const SourceNameRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputOntoTheSource : public ::testing::TestWithParam<SourceNameRow> {};

// Every output is looked at, not only the first.
TEST_P(OutputOntoTheSource, IsRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    const Bytes obb(64, 7);
    test::WriteFile(dir.Path("a.obb"), obb);
    test::MakeHardLink(dir.Path("a.obb"), dir.Path("hard"));
    if (GetParam().symbolic) {
        // The skip stands inside the branch, so a platform without symbolic links still runs the
        // other two rows.
        KUZO_SKIP_WITHOUT(SymbolicLinks);
        test::MakeSymbolicLink(dir.Path("a.obb"), dir.Path("soft"));
    }
    ConversionState state;
    state.SourceFolder.Open(dir.Dir());
    state.SourceFolder.OpenToRead("a.obb", state.Source, dir.Path("a.obb"),
                                  LinkAtName::FollowedWhenTrusted);
    state.Output.Open(dir.Dir());
    const std::string output = dir.Path(GetParam().path);
    test::ExpectFailure(
        [&] {
            // The harmless x.wad stands first, so the failure comes only if the check goes on to
            // the second entry.
            CheckOutputs(state, {{"x.wad", 1}, {GetParam().path, 1}}, test::RecordingHost());
        },
        EBUSY,
        "cannot write '" + output + "': it is the source file '" + dir.Path("a.obb") +
            "', which is being read");
    // The refusal must leave no output being written and the 64 source bytes unchanged.
    EXPECT_FALSE(state.Output.IsWriting());
    EXPECT_EQ(test::ReadFile(dir.Path("a.obb")), obb);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputOntoTheSource,
                         ::testing::Values(SourceNameRow{"SameName", "a.obb", false},
                                           SourceNameRow{"HardLink", "hard", false},
                                           SourceNameRow{"SymbolicLink", "soft", true}),
                         test::RowName());

} // namespace
} // namespace kuzo
