/*
 * Checks how a conversion asks before it replaces files. ExistingOutputs picks, from the outputs
 * that are planned, the names already taken in the folder, and ConfirmOverwrite turns that list
 * into a decision with at most one box. The tests queue the user's answer on the RecordingHost
 * before the call, since the box is answered from there, and afterwards compare what the host
 * recorded, in places including the order of its calls.
 */
#include "convert/OverwriteQuestion.h"

#include "convert/Stopping.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::BoxCall;
using test::BusyCall;
using test::Bytes;
using test::HostCall;
using test::LogCall;
using test::RecordingHost;
using test::TempDir;

// The folder of a test, opened as the outputs open it.
struct FolderOf : Folder {
    explicit FolderOf(const TempDir& dir) { Open(dir.Dir()); }
};

TEST(ConfirmOverwrite, NoFileNoQuestion) {
    TempDir dir;
    RecordingHost host;
    test::MakeFolder(dir.Path("folder"));
    // A folder is no file to replace; the check of the outputs refuses it with its own report.
    const std::vector<std::string> existing =
        ExistingOutputs(FolderOf(dir), {{"new.wad", 1}, {"folder", 1}});
    EXPECT_TRUE(existing.empty());
    EXPECT_EQ(ConfirmOverwrite(existing, DefaultButton::Second, host), Overwrite::NothingThere);
    // Without an existing output the host is not called at all: no log line, no change of the busy
    // state, no box.
    EXPECT_TRUE(host.Calls().empty());
}

// One question for every output that would replace a file, each named on its own line, in the
// order of the outputs.
TEST(ConfirmOverwrite, NamesEveryExistingOutputInOneBox) {
    TempDir dir;
    // The files are made in the opposite order to the outputs below, so the order of the result
    // cannot come from the order of creation. The unpack.bat output has no file and must be left
    // out.
    test::WriteFile(dir.Path("x.wad.pack.bat"), std::string("theirs"));
    test::WriteFile(dir.Path("x.wad"), Bytes{});
    RecordingHost host;
    host.QueueAnswer(Answer::No);
    const std::vector<std::string> existing = ExistingOutputs(
        FolderOf(dir), {{"x.wad", 1}, {"x.wad.unpack.bat", 1}, {"x.wad.pack.bat", 1}});
    EXPECT_EQ(existing, (std::vector<std::string>{"x.wad", "x.wad.pack.bat"}));
    EXPECT_EQ(ConfirmOverwrite(existing, DefaultButton::Second, host), Overwrite::Declined);
    EXPECT_EQ(host.Boxes(), std::vector<Message>{test::OverwriteBox("x.wad\r\nx.wad.pack.bat",
                                                                    DefaultButton::Second)});
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"File already exist...", "Exiting..."}));
}

struct AnswerRow {
    const char* name;
    Answer answer;
    // Handed to ConfirmOverwrite and expected unchanged in the box that it shows.
    DefaultButton defaultButton;
    Overwrite decision;
};

void PrintTo(const AnswerRow& row, std::ostream* os) {
    *os << row.name;
}

class OverwriteAnswers : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(OverwriteAnswers, AnEmptyFileCountsAsExistingAndOnlyYesGoesOn) {
    const AnswerRow& row = GetParam();
    TempDir dir;
    test::WriteFile(dir.Path("old.wad"), Bytes{});
    RecordingHost host;
    host.QueueAnswer(row.answer);
    EXPECT_EQ(
        ConfirmOverwrite(ExistingOutputs(FolderOf(dir), {{"old.wad", 1}}), row.defaultButton, host),
        row.decision);
    // The busy state ends before the box opens, so that the user is not asked under a busy
    // display. Only Yes turns it on again; after No or Cancel the fourth and last call is the
    // "Exiting..." line, and busy stays off.
    std::vector<HostCall> expected = {LogCall("File already exist..."), BusyCall(false),
                                      BoxCall(test::OverwriteBox("old.wad", row.defaultButton))};
    if (row.decision == Overwrite::Agreed) {
        expected.insert(expected.end(), {LogCall("Overwrite..."), BusyCall(true)});
    } else {
        expected.push_back(LogCall("Exiting..."));
    }
    EXPECT_EQ(host.Calls(), expected);
    // Even an agreed overwrite changes nothing here: the call only decides, and the file is as
    // empty as before.
    EXPECT_TRUE(test::ReadFile(dir.Path("old.wad")).empty());
}

// Closing the box arrives as Cancel and must count as a refusal, just like No.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteAnswers,
    ::testing::Values(AnswerRow{"No", Answer::No, DefaultButton::Second, Overwrite::Declined},
                      AnswerRow{"ClosedBox", Answer::Cancel, DefaultButton::Second,
                                Overwrite::Declined},
                      AnswerRow{"Yes", Answer::Yes, DefaultButton::First, Overwrite::Agreed}),
    test::RowName());

struct NodeRow {
    const char* name;
    // A platform that lacks this capability skips the row instead of failing it.
    test::Capability needs;
    void (*make)(const std::string& path);
    FileKind kind; // what stands there, as the outputs' folder sees it
};

void PrintTo(const NodeRow& row, std::ostream* os) {
    *os << row.name;
}

class NodeAtTheName : public ::testing::TestWithParam<NodeRow> {};

// A link, even one that leads nowhere, or a pipe under the name is asked about like a file, and
// declining keeps it as it is.
TEST_P(NodeAtTheName, CountsAsAnExistingFile) {
    if (const std::string why = test::Lacking(GetParam().needs); !why.empty()) {
        GTEST_SKIP() << why;
    }
    TempDir dir;
    GetParam().make(dir.Path("x.wad"));
    RecordingHost host;
    host.QueueAnswer(Answer::No);
    EXPECT_EQ(ConfirmOverwrite(ExistingOutputs(FolderOf(dir), {{"x.wad", 1}}),
                               DefaultButton::Second, host),
              Overwrite::Declined);
    EXPECT_EQ(host.Boxes().size(), 1u);
    // The folder is opened afresh and must still see the node itself: a dangling link is reported
    // as a link, not as a missing file.
    EXPECT_EQ(FolderOf(dir).Look("x.wad").kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeAtTheName,
    ::testing::Values(
        NodeRow{"DanglingLink", test::Capability::SymbolicLinks,
                [](const std::string& path) { test::MakeSymbolicLink("/nonexistent/kuzo", path); },
                FileKind::Link},
        NodeRow{"Fifo", test::Capability::Fifos,
                [](const std::string& path) { test::MakeFifo(path); }, FileKind::Pipe}),
    test::RowName());

} // namespace
} // namespace kuzo
