/*
 * Covers what happens to outputs around a conversion: settling what earlier runs left, asking
 * about names that are taken, refusing an output that is the source, committing, and copying bytes
 * in chunks. The tests work in a temporary folder with real files, call the step in question and
 * compare what the RecordingHost noted with what the user should see. Where a question is
 * expected, its answer is queued before the call that asks. The copy tests share a fixture with
 * the host and two file slots, which are opened before CopyChunks runs.
 */
#include "convert/OutputFile.h"

#include "convert/Stopping.h"
#include "core/Failure.h"
#include "files/FileSystem.h"
#include "files/KeptOldFile.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"

#include <cstdio>
#include <filesystem>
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

// Builds the box that the tests expect. The caller joins several names itself, as in
// "x.wad\r\nx.wad.pack.bat"; the blank line then parts the list from the question.
Message OverwriteQuestion(const std::string& names, DefaultButton defaultButton) {
    return {names + "\r\n\r\nFile already exist, overwrite?",
            Buttons::YesNo,
            Icon::Question,
            defaultButton,
            "Overwrite",
            MessageKind::OverwriteQuestion};
}

// The folder of a test, opened as the outputs open it.
struct FolderOf : Folder {
    // Opening in the constructor lets a FolderOf stand as a temporary inside a call: it lives
    // until the whole expression ends, long enough for ExistingOutputs or Look.
    explicit FolderOf(const TempDir& dir) { Open(dir.Dir()); }
};

// A file of the output "name" that a run stepped aside and kept under a second name, as the run
// left it when it was killed: with the new file under the name, or with the name free.
void LeaveKeptOldFile(const TempDir& dir, const std::string& name, bool newFileTookTheName) {
    test::WriteFile(dir.Path(name), std::string("old"));
    Folder folder;
    folder.Open(dir.Dir());
    KeptOldFile kept;
    // The record comes before the rename, which takes its target from it. The other way round,
    // there would be a moment when the old file stood under a name that nothing had recorded.
    kept.Record(folder, name, NewHiddenName());
    std::filesystem::rename(dir.Path(name), dir.Path(kept.Name()));
    // The new file can come only after the rename has freed the name. Written earlier, it would
    // overwrite the old bytes, and the rename would carry the new ones away.
    if (newFileTookTheName) {
        test::WriteFile(dir.Path(name), std::string("new"));
    }
}

// The index becomes eight hex digits, so file 10 is .kuzo-0000000a.part and no two files of one
// call share a name. Such a name has 19 characters, which fits the buffer with its closing zero.
void LeaveUnfinishedFiles(const TempDir& dir, int count, std::size_t bytes) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, ".kuzo-%08x.part", static_cast<unsigned>(i));
        test::WriteFile(dir.Path(name), Bytes(bytes, 1));
    }
}

struct LeftRow {
    const char* name;
    // A plain function pointer, so the lambdas in the rows can't capture anything; counts and
    // sizes are written inside them.
    void (*leave)(const TempDir& dir); // what earlier runs left in the folder
    // The complete log in its order: one line too many fails the row as well.
    std::vector<std::string> lines;
};

// GoogleTest finds this overload through the namespace of the row type, so it has to stay beside
// the type. Without it, a failing row would be printed as raw bytes.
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
    // The test opens the source folder alone and names no other destination, so the leftovers in
    // that folder are the ones PrepareOutputs has to deal with.
    state.sourceFolder.Open(dir.Dir());
    PrepareOutputs(state, host);
    EXPECT_EQ(host.Log(), GetParam().lines);
    // The log only claims a removal; the listing proves it.
    for (const std::string& name : test::Listing(dir.Dir())) {
        EXPECT_FALSE(name.starts_with(".kuzo-")) << name;
    }
}

// A single unfinished file is named in its line, while several are only counted and their sizes
// added: 5000 files of 3 bytes make 15000 bytes.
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
                    // The names a.wad and b.wad are free, so their old files go back. Under c.wad
                    // and d.wad a new file stands, so the kept ones are removed: two files holding
                    // "old", 3 bytes each, make the 6 bytes. The two unfinished files of 10 bytes
                    // make the 20 in the second line.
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

TEST(ConfirmOverwrite, NoFileNoQuestion) {
    TempDir dir;
    RecordingHost host;
    test::MakeFolder(dir.Path("folder"));
    // A folder is no file to replace; the check of the outputs refuses it with its own report.
    const std::vector<std::string> existing =
        ExistingOutputs(FolderOf(dir), {{"new.wad", 1}, {"folder", 1}});
    EXPECT_TRUE(existing.empty());
    // With nothing to replace, the host gets no call at all, not even a log line, and the result
    // is NothingThere, which callers can tell from Agreed.
    EXPECT_EQ(ConfirmOverwrite(existing, DefaultButton::Second, host), Overwrite::NothingThere);
    EXPECT_TRUE(host.Calls().empty());
}

// One question for every output that would replace a file, each named on its own line, in the
// order of the outputs.
TEST(ConfirmOverwrite, NamesEveryExistingOutputInOneBox) {
    TempDir dir;
    // The files are made in the reverse of the expected order, and x.wad.unpack.bat is left out:
    // the result has to follow the list of outputs and pass over the free name.
    test::WriteFile(dir.Path("x.wad.pack.bat"), std::string("theirs"));
    test::WriteFile(dir.Path("x.wad"), Bytes{});
    RecordingHost host;
    host.QueueAnswer(Answer::No);
    const std::vector<std::string> existing = ExistingOutputs(
        FolderOf(dir), {{"x.wad", 1}, {"x.wad.unpack.bat", 1}, {"x.wad.pack.bat", 1}});
    EXPECT_EQ(existing, (std::vector<std::string>{"x.wad", "x.wad.pack.bat"}));
    EXPECT_EQ(ConfirmOverwrite(existing, DefaultButton::Second, host), Overwrite::Declined);
    EXPECT_EQ(host.Boxes(), std::vector<Message>{OverwriteQuestion("x.wad\r\nx.wad.pack.bat",
                                                                   DefaultButton::Second)});
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"File already exist...", "Exiting..."}));
}

struct AnswerRow {
    const char* name;
    Answer answer;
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
    // All calls are compared in order. The busy state ends before the box appears, since the
    // program then waits for the user, and it returns only when the work goes on; after a refusal
    // it stays off.
    std::vector<HostCall> expected = {LogCall("File already exist..."), BusyCall(false),
                                      BoxCall(OverwriteQuestion("old.wad", row.defaultButton))};
    if (row.decision == Overwrite::Agreed) {
        expected.insert(expected.end(), {LogCall("Overwrite..."), BusyCall(true)});
    } else {
        expected.push_back(LogCall("Exiting..."));
    }
    EXPECT_EQ(host.Calls(), expected);
    // Even after Yes the old file is untouched, because ConfirmOverwrite only decides. The
    // replacement is left to CommitOutputs.
    EXPECT_TRUE(test::ReadFile(dir.Path("old.wad")).empty());
}

// Closing the box arrives as Cancel and counts as a refusal, so a user who dismisses the question
// loses no file.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteAnswers,
    ::testing::Values(AnswerRow{"No", Answer::No, DefaultButton::Second, Overwrite::Declined},
                      AnswerRow{"ClosedBox", Answer::Cancel, DefaultButton::Second,
                                Overwrite::Declined},
                      AnswerRow{"Yes", Answer::Yes, DefaultButton::First, Overwrite::Agreed}),
    test::RowName());

struct NodeRow {
    const char* name;
    // What the platform must offer for the node to be made; where it is lacking, the row is
    // skipped with the reason.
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
    // The folder is opened afresh for this look. The kind must still be Link or Pipe, so neither
    // the question nor the refusal has replaced the node.
    EXPECT_EQ(FolderOf(dir).Look("x.wad").kind, GetParam().kind);
}

// Both nodes catch a careless check for existence: one that follows the link finds nothing at its
// target, and one that opens the pipe to read can block until a writer comes.
INSTANTIATE_TEST_SUITE_P(
    Nodes, NodeAtTheName,
    ::testing::Values(
        NodeRow{"DanglingLink", test::Capability::SymbolicLinks,
                [](const std::string& path) { test::MakeSymbolicLink("/nonexistent/kuzo", path); },
                FileKind::Link},
        NodeRow{"Fifo", test::Capability::Fifos,
                [](const std::string& path) { test::MakeFifo(path); }, FileKind::Pipe}),
    test::RowName());

TEST(CommitOutputs, ReplacesALongerFileWholeOnceTheUserAgreed) {
    TempDir dir;
    ConversionState state;
    RecordingHost host;
    test::WriteFile(dir.Path("old"), Bytes(100, 1));
    state.output.Open(dir.Dir());
    // The last argument says that the user has already agreed to replace "old", which is why the
    // commit below makes no call to the host.
    OpenFreshOutput(state, "old", true).WriteAll(std::string("abc"));
    // The new bytes are kept apart from the name until the commit, so a conversion that ends
    // before it leaves the old file whole.
    EXPECT_EQ(test::ReadFile(dir.Path("old")), Bytes(100, 1));
    EXPECT_TRUE(CommitOutputs(state, host, DefaultButton::Second));
    // The old file was 97 bytes longer, and none of its tail may remain.
    EXPECT_EQ(test::ReadText(dir.Path("old")), "abc");
    EXPECT_TRUE(host.Calls().empty());
}

struct LateRow {
    const char* name;
    Answer answer;
    std::string finally; // what stands under the name afterwards
};

void PrintTo(const LateRow& row, std::ostream* os) {
    *os << row.name;
}

class FileThatAppearedMeanwhile : public ::testing::TestWithParam<LateRow> {};

// Nothing stood under the name when the conversion looked; another program put a file there
// before the output was complete. The question comes now, and the answer decides.
TEST_P(FileThatAppearedMeanwhile, IsAskedAboutAtTheCommit) {
    TempDir dir;
    ConversionState state;
    RecordingHost host;
    state.output.Open(dir.Dir());
    // Here the last argument says that the name was free. The commit therefore holds no consent to
    // replace anything and has to ask once it finds "theirs" there.
    OpenFreshOutput(state, "x.wad", false).WriteAll(std::string("mine"));
    test::WriteFile(dir.Path("x.wad"), std::string("theirs"));
    host.QueueAnswer(GetParam().answer);

    const bool committed = CommitOutputs(state, host, DefaultButton::Second);

    EXPECT_EQ(committed, GetParam().answer == Answer::Yes);
    EXPECT_EQ(host.Log().front(), "File already exist...");
    EXPECT_EQ(host.Boxes(),
              std::vector<Message>{OverwriteQuestion("x.wad", DefaultButton::Second)});
    EXPECT_EQ(test::ReadText(dir.Path("x.wad")), GetParam().finally);
    // Closing comes before the listing so that a declined output has been given up by then; no
    // second file may remain in either row.
    state.CloseFiles();
    EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{"x.wad"});
}

INSTANTIATE_TEST_SUITE_P(Answers, FileThatAppearedMeanwhile,
                         ::testing::Values(LateRow{"Yes", Answer::Yes, "mine"},
                                           LateRow{"No", Answer::No, "theirs"}),
                         test::RowName());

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
    // The hard link is a second name of the same file, with no link to follow, so comparing names
    // or resolving paths would miss it. The check has to compare the files themselves.
    test::MakeHardLink(dir.Path("a.obb"), dir.Path("hard"));
    if (GetParam().symbolic) {
        KUZO_SKIP_WITHOUT(SymbolicLinks);
        test::MakeSymbolicLink(dir.Path("a.obb"), dir.Path("soft"));
    }
    ConversionState state;
    state.sourceFolder.Open(dir.Dir());
    state.sourceFolder.OpenToRead("a.obb", state.source, dir.Path("a.obb"),
                                  LinkAtName::FollowedWhenOwn);
    state.output.Open(dir.Dir());
    // The message names the output as the row gives it, such as "soft", and the source by its own
    // path, so the user sees both names that clash.
    const std::string output = dir.Path(GetParam().path);
    test::ExpectFailure(
        [&] {
            CheckOutputs(state, {{"x.wad", 1}, {GetParam().path, 1}});
        },
        EBUSY,
        "cannot write '" + output + "': it is the source file '" + dir.Path("a.obb") +
            "', which is being read");
    EXPECT_FALSE(state.output.IsWriting());
    EXPECT_EQ(test::ReadFile(dir.Path("a.obb")), obb);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputOntoTheSource,
                         ::testing::Values(SourceNameRow{"SameName", "a.obb", false},
                                           SourceNameRow{"HardLink", "hard", false},
                                           SourceNameRow{"SymbolicLink", "soft", true}),
                         test::RowName());

class CopyChunksTest : public ::testing::Test {
protected:
    // Copies count bytes of a sparse source into the null device and returns the progress lines.
    std::vector<std::string> ProgressLines(std::uint32_t count) {
        // A sparse file and the null device keep a count of almost 4 GiB from needing that much
        // disk space.
        test::MakeSparseFile(dir.Path("src"), count);
        from.OpenForReading(dir.Path("src"));
        to.OpenForWriting(test::NullDevice);
        CopyChunks(from, to, host, count, chunkSize);
        // Everything was read: the source is at its end.
        std::array<std::uint8_t, 1> next{};
        // If the copy had stopped short of count, this one-byte read would succeed instead of
        // throwing.
        EXPECT_THROW(from.ReadExactly(next), Failure);
        return host.Log();
    }

    TempDir dir;
    RecordingHost host;
    FileSlot from;
    FileSlot to;
    // Tests with small files lower this to get several chunks; the largest count below runs with
    // the default.
    std::uint32_t chunkSize = CopyChunkSize;
};

struct ChunkRow {
    const char* name;
    std::uint32_t count;
    std::vector<std::string> lines;
};

void PrintTo(const ChunkRow& row, std::ostream* os) {
    *os << row.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring a second ::testing::Test
// base beside the one that CopyChunksTest already has.
class ChunkCounts : public CopyChunksTest, public ::testing::WithParamInterface<ChunkRow> {};

// Chunks of 10 bytes: the rule is the same at any chunk size.
TEST_P(ChunkCounts, ProgressLinesFollowEveryChunkButTheLast) {
    chunkSize = 10;
    EXPECT_EQ(ProgressLines(GetParam().count), GetParam().lines);
}

// A line follows a chunk only while bytes remain. With 31 bytes the chunks are 10, 10, 10 and 1,
// and the lines say 21, 11 and 1; the last chunk leaves nothing to report. With exactly 10 bytes
// the first chunk is also the last, so there is no line.
INSTANTIATE_TEST_SUITE_P(Counts, ChunkCounts,
                         ::testing::Values(ChunkRow{"One", 1, {}}, ChunkRow{"OneFullChunk", 10, {}},
                                           ChunkRow{"OneMore", 11, {"1 Bytes left to copy"}},
                                           ChunkRow{"TwoFullChunks", 20, {"10 Bytes left to copy"}},
                                           ChunkRow{"ThreeAndABit",
                                                    31,
                                                    {"21 Bytes left to copy",
                                                     "11 Bytes left to copy",
                                                     "1 Bytes left to copy"}}),
                         test::RowName());

TEST_F(CopyChunksTest, TheLargestCountTakes430ChunksOfTenMillionBytes) {
    // The largest 32-bit count: 429 full chunks move 4290000000 bytes and leave 4967295 for the
    // 430th, which gets no line of its own. Hence 429 lines, the first after 4294967295 -
    // 10000000.
    const std::vector<std::string> lines = ProgressLines(4'294'967'295u);
    ASSERT_EQ(lines.size(), 429u);
    EXPECT_EQ(lines.front(), "4284967295 Bytes left to copy");
    EXPECT_EQ(lines[1], "4274967295 Bytes left to copy");
    EXPECT_EQ(lines.back(), "4967295 Bytes left to copy");
}

TEST_F(CopyChunksTest, ZeroCopiesNothingAndRunsNoCheck) {
    // The null device has no byte to give, so an attempt to read would end in a failure instead of
    // passing unnoticed.
    from.OpenForReading(test::NullDevice);
    to.OpenForWriting(dir.Path("dst"));
    bool checked = false;
    // The last argument pairs a number of leading bytes with the function that gets them. Without
    // a first chunk there is no head to hand over, so the function must not run.
    CopyChunks(from, to, host, 0, chunkSize, {6, [&](auto) { checked = true; }});
    to.Close();
    EXPECT_FALSE(checked);
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_TRUE(test::ReadFile(dir.Path("dst")).empty());
}

TEST_F(CopyChunksTest, MovesTheBytesAcrossChunksAndChecksTheFirstChunkOnce) {
    // One byte more than the 2502 that are copied, so the final comparison can tell a copy that
    // obeys the count from one that runs to the end of the source.
    const Bytes source = test::PatternBytes(2503);
    test::WriteFile(dir.Path("src"), source);
    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(dir.Path("dst"));
    std::vector<Bytes> checked;
    // The chunks are 1000, 1000 and 502 bytes. The check gets 6 bytes of the first, and the lines
    // after the first two chunks report 1502 and 502 bytes left.
    CopyChunks(from, to, host, 2502, 1000, {6, [&](std::span<const std::uint8_t> head) {
                                                checked.emplace_back(head.begin(), head.end());
                                                // The whole chunk is written when it is checked.
                                                EXPECT_EQ(test::ReadFile(dir.Path("dst")).size(),
                                                          1000u);
                                                // This line marks the moment of the check in the
                                                // log: after the first chunk is written, before its
                                                // progress line.
                                                host.LogLine("checked");
                                            }});
    to.Close();
    // One entry means one call; a check repeated for the later chunks would add more.
    EXPECT_EQ(checked, std::vector<Bytes>{Bytes(source.begin(), source.begin() + 6)});
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"checked", "1502 Bytes left to copy",
                                                    "502 Bytes left to copy"}));
    EXPECT_EQ(test::ReadFile(dir.Path("dst")), Bytes(source.begin(), source.end() - 1));
}

TEST_F(CopyChunksTest, ASourceThatEndsEarlyIsAFailure) {
    test::WriteFile(dir.Path("src"), Bytes(10, 1));
    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(test::NullDevice);
    // All 11 bytes fit into one chunk, so a single read comes up one byte short. That has to be an
    // error, or a truncated copy would pass for a complete one.
    test::ExpectFailure([&] { CopyChunks(from, to, host, 11, chunkSize); }, EIO,
                        "cannot read '" + dir.Path("src") +
                            "': got 10 of 11 bytes; the file changed while it was read");
}

TEST_F(CopyChunksTest, AStopBetweenChunksLeavesTheRestUncopied) {
    test::WriteFile(dir.Path("src"), test::PatternBytes(30));
    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(dir.Path("dst"));
    // The stop is requested from inside the first progress line, when 10 of 30 bytes are written.
    // The copy has to notice it before the second chunk.
    host.OnLine("20 Bytes left to copy", [&] { host.stopRequested = true; });
    EXPECT_THROW(CopyChunks(from, to, host, 30, 10), Interruption);
    to.Close();
    // The interrupted copy leaves its first chunk in the file; CopyChunks itself doesn't take back
    // what it has written.
    EXPECT_EQ(test::ReadFile(dir.Path("dst")).size(), 10u);
}

} // namespace
} // namespace kuzo
