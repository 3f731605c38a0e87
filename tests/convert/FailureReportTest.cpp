/*
 * Exercises how a conversion ends, in failure or normally. RunReportingFailures runs a piece of
 * work, turns an exception into one message box, closes the files in the ConversionState and
 * returns whether the work reached its end. CommonEnd serves the normal end: it logs a last line,
 * closes the source, clears the busy pointer and returns to the start folder. The last tests cover
 * that return on its own and the splitting of a selected path.
 */
#include "convert/FailureReport.h"

#include "convert/ConversionEnd.h"
#include "core/Failure.h"
#include "core/Paths.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::BoxCall;
using test::BusyCall;
using test::HostCall;
using test::LogCall;
using test::RecordingHost;

class FailureReport : public ::testing::Test {
protected:
    // Each test starts in the middle of a conversion, with a source open and an output begun, so
    // that a failure has something to close and remove.
    FailureReport() {
        state.Source.OpenForReading(test::NullDevice);
        state.Output.Open(dir.Dir());
        state.Output.Begin("out.wad", false);
    }

    // Declared before the state, the folder outlives the files that the state holds open in it.
    test::TempDir dir;
    RecordingHost host;
    ConversionState state;
};

TEST_F(FailureReport, ShowsOneBoxAndClosesBothFiles) {
    host.QueueAnswer(Answer::Ok);
    const bool ranToItsEnd = RunReportingFailures(state, host, [&] {
        host.LogLine("before");
        throw Failure(28, "cannot write '/x': No space left on device");
    });
    const Message report{"Error #28 on Kuzo\r\ncannot write '/x': No space left on device",
                         Buttons::Ok,
                         Icon::Error,
                         DefaultButton::First,
                         "Something went wrong!",
                         MessageKind::FailureReport};
    EXPECT_FALSE(ranToItsEnd);
    // The order matters: the busy pointer is cleared before the box opens, so the user does not
    // meet the box with a busy pointer.
    EXPECT_EQ(host.Calls(),
              (std::vector<HostCall>{LogCall("before"), BusyCall(false), BoxCall(report)}));
    EXPECT_FALSE(state.Source.IsOpen());
    EXPECT_FALSE(state.Output.IsOpen());
    // The output that was begun must be gone as well as closed; no partial out.wad may remain.
    EXPECT_TRUE(test::Listing(dir.Dir()).empty());
}

TEST_F(FailureReport, TheSourceOfAForeignFailureIsShown) {
    host.QueueAnswer(Answer::Ok);
    RunReportingFailures(state, host, [] { throw Failure(-5, "broken", "Dialog"); });
    ASSERT_EQ(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].text, "Error #-5 on Dialog\r\nbroken");
}

TEST_F(FailureReport, ANormalRunReportsNothing) {
    EXPECT_TRUE(RunReportingFailures(state, host, [&] { host.LogLine("End"); }));
    EXPECT_EQ(host.Calls(), std::vector<HostCall>{LogCall("End")});
    // After a normal run the files stay open, and no busy call is made, because closing is left to
    // the work itself.
    EXPECT_TRUE(state.Source.IsOpen());
}

TEST_F(FailureReport, MemoryExhaustionAndInternalErrorsAreReportedLikeAnyFailure) {
    host.QueueAnswer(Answer::Ok);
    host.QueueAnswer(Answer::Ok);
    RunReportingFailures(state, host, [] { throw std::bad_alloc(); });
    // The first failure has already closed both files, so this run also shows that reporting copes
    // with a state that has nothing open.
    RunReportingFailures(state, host, [] { throw std::logic_error("a broken invariant"); });
    ASSERT_EQ(host.Boxes().size(), 2u);
    EXPECT_EQ(host.Boxes()[0].text, "Error #" + std::to_string(ENOMEM) +
                                        " on Kuzo\r\nnot enough memory for the conversion");
    EXPECT_EQ(host.Boxes()[1].text, "Error #" + std::to_string(EFAULT) +
                                        " on Kuzo\r\ninternal error: a broken invariant");
}

TEST(CommonEnd, LogsClosesReturnsAndClearsThePointerInOrder) {
    test::TempDir start;
    test::TempDir elsewhere;
    // The current folder belongs to the whole process, so it is saved here and restored at the
    // end, or later tests would run inside a temporary folder.
    const std::string original = test::CurrentDir();
    RecordingHost host;
    ConversionState state;
    state.StartDir = start.Dir();
    state.Source.OpenForReading(test::NullDevice);
    ASSERT_TRUE(test::ChangeDir(elsewhere.Dir()));

    CommonEnd(state, host, "End");

    EXPECT_EQ(host.Calls(), (std::vector<HostCall>{LogCall("End"), BusyCall(false)}));
    // CurrentDir gives no trailing separator and Dir does, hence the added one.
    EXPECT_EQ(test::CurrentDir() + PathSeparator, start.Dir());
    EXPECT_FALSE(state.Source.IsOpen());
    ASSERT_TRUE(test::ChangeDir(original));
}

// The process stays where it is: a conversion that reaches its end has done its work, and a start
// folder renamed meanwhile fails nothing.
TEST(RestoreStartDir, LeavesTheProcessWhereItIsWhenTheStartDirIsGone) {
    test::TempDir here;
    const std::string original = test::CurrentDir();
    ASSERT_TRUE(test::ChangeDir(here.Dir()));
    ConversionState state;
    // This path was never created, so changing to it must fail, and RestoreStartDir has to swallow
    // that without throwing.
    state.StartDir = here.Path("gone");
    RestoreStartDir(state);
    EXPECT_EQ(test::CurrentDir() + PathSeparator, here.Dir());
    ASSERT_TRUE(test::ChangeDir(original));
}

TEST(SelectSource, SplitsThePathIntoFolderAndName) {
    ConversionState state;
    state.SelectSource(WadToObbMode, "/data/games/Data_Android.wad");
    EXPECT_EQ(state.SourcePath[WadToObbMode], "/data/games/Data_Android.wad");
    EXPECT_EQ(state.SourceTitle[WadToObbMode], "Data_Android.wad");
    EXPECT_EQ(state.SourceDir[WadToObbMode], "/data/games/");
    // A file in the root keeps the lone slash as its folder instead of an empty string. The other
    // mode's selection must survive, since each mode has its own entry.
    state.SelectSource(ObbToWadMode, "/top.obb");
    EXPECT_EQ(state.SourceDir[ObbToWadMode], "/");
    EXPECT_EQ(state.SourceTitle[ObbToWadMode], "top.obb");
    EXPECT_EQ(state.SourcePath[WadToObbMode], "/data/games/Data_Android.wad");
}

} // namespace
} // namespace kuzo
