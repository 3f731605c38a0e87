#include "convert/OutputFile.h"

#include "core/Failure.h"
#include "core/FileSystem.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::BoxCall;
using test::BusyCall;
using test::Bytes;
using test::HostCall;
using test::LogCall;
using test::RecordingHost;
using test::TempDir;

Message OverwriteQuestion(const std::string& name, DefaultButton defaultButton) {
    return {name + "\r\n\r\nFile already exist, overwrite?",
            Buttons::YesNo,
            Icon::Question,
            defaultButton,
            "Overwrite",
            MessageKind::OverwriteQuestion};
}

TEST(ConfirmOverwrite, NoFileNoQuestion) {
    TempDir dir;
    RecordingHost host;
    EXPECT_TRUE(ConfirmOverwrite(dir.Path("new.wad"), "new.wad", DefaultButton::Second, host));
    EXPECT_TRUE(host.Calls().empty());
}

struct AnswerRow {
    const char* name;
    Answer answer;
    DefaultButton defaultButton;
    bool goesOn;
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
    EXPECT_EQ(ConfirmOverwrite(dir.Path("old.wad"), "old.wad", row.defaultButton, host),
              row.goesOn);
    std::vector<HostCall> expected = {LogCall("File already exist..."), BusyCall(false),
                                      BoxCall(OverwriteQuestion("old.wad", row.defaultButton))};
    if (row.goesOn) {
        expected.insert(expected.end(), {LogCall("Overwrite..."), BusyCall(true)});
    } else {
        expected.push_back(LogCall("Exiting..."));
    }
    EXPECT_EQ(host.Calls(), expected);
    EXPECT_TRUE(test::ReadFile(dir.Path("old.wad")).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteAnswers,
    ::testing::Values(AnswerRow{"No", Answer::No, DefaultButton::Second, false},
                      AnswerRow{"ClosedBox", Answer::Cancel, DefaultButton::Second, false},
                      AnswerRow{"Yes", Answer::Yes, DefaultButton::First, true}),
    test::RowName());

TEST(OpenFreshOutput, EmptiesALongerFileAndCreatesAMissingOne) {
    TempDir dir;
    ConversionState state;
    test::WriteFile(dir.Path("old"), Bytes(100, 1));
    OpenFreshOutput(state, dir.Path("old"));
    state.output.WriteAll(std::string("abc"));
    state.output.Close();
    EXPECT_EQ(test::ReadText(dir.Path("old")), "abc");

    OpenFreshOutput(state, dir.Path("new"));
    state.output.Close();
    EXPECT_EQ(GetFileSize(dir.Path("new")), 0);
}

struct SourceNameRow {
    const char* name;
    const char* path; // a name in the folder that leads to the source file
};

void PrintTo(const SourceNameRow& row, std::ostream* os) {
    *os << row.name;
}

class OutputOntoTheSource : public ::testing::TestWithParam<SourceNameRow> {};

TEST_P(OutputOntoTheSource, IsNeverEmptied) {
    TempDir dir;
    const Bytes obb(64, 7);
    test::WriteFile(dir.Path("a.obb"), obb);
    ASSERT_EQ(::link(dir.Path("a.obb").c_str(), dir.Path("hard").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path("a.obb").c_str(), dir.Path("soft").c_str()), 0);
    ConversionState state;
    state.source.OpenForReading(dir.Path("a.obb"));
    const std::string output = dir.Path(GetParam().path);
    test::ExpectFailure([&] { OpenFreshOutput(state, output); }, EBUSY,
                        "cannot write '" + output + "': it is the source file '" +
                            dir.Path("a.obb") + "', which is being read");
    EXPECT_FALSE(state.output.IsOpen());
    EXPECT_EQ(test::ReadFile(dir.Path("a.obb")), obb);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputOntoTheSource,
                         ::testing::Values(SourceNameRow{"SameName", "a.obb"},
                                           SourceNameRow{"HardLink", "hard"},
                                           SourceNameRow{"SymbolicLink", "soft"}),
                         test::RowName());

class CopyChunksTest : public ::testing::Test {
protected:
    // Copies count bytes of a sparse source into /dev/null and returns the progress lines.
    std::vector<std::string> ProgressLines(std::uint32_t count) {
        test::MakeSparseFile(dir.Path("src"), count);
        state.source.OpenForReading(dir.Path("src"));
        state.output.OpenForWriting("/dev/null");
        CopyChunks(state, host, count);
        // Everything was read: the source is at its end.
        std::array<std::uint8_t, 1> next{};
        EXPECT_THROW(state.source.ReadExactly(next), Failure);
        return host.Log();
    }

    TempDir dir;
    RecordingHost host;
    ConversionState state;
};

struct ChunkRow {
    const char* name;
    std::uint32_t count;
    std::vector<std::string> lines;
};

void PrintTo(const ChunkRow& row, std::ostream* os) {
    *os << row.name;
}

class ChunkCounts : public CopyChunksTest, public ::testing::WithParamInterface<ChunkRow> {};

// Chunks of 10 bytes: the rule is the same at any chunk size.
TEST_P(ChunkCounts, ProgressLinesFollowEveryChunkButTheLast) {
    state.chunkSize = 10;
    EXPECT_EQ(ProgressLines(GetParam().count), GetParam().lines);
}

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
    const std::vector<std::string> lines = ProgressLines(4'294'967'295u);
    ASSERT_EQ(lines.size(), 429u);
    EXPECT_EQ(lines.front(), "4284967295 Bytes left to copy");
    EXPECT_EQ(lines[1], "4274967295 Bytes left to copy");
    EXPECT_EQ(lines.back(), "4967295 Bytes left to copy");
}

TEST_F(CopyChunksTest, ZeroCopiesNothingAndRunsNoCheck) {
    state.source.OpenForReading("/dev/null");
    state.output.OpenForWriting("/dev/full");
    bool checked = false;
    CopyChunks(state, host, 0, [&](auto) { checked = true; });
    EXPECT_FALSE(checked);
    EXPECT_TRUE(host.Calls().empty());
}

TEST_F(CopyChunksTest, MovesTheBytesAcrossChunksAndChecksTheFirstChunkOnce) {
    state.chunkSize = 1000;
    const Bytes source = test::PatternBytes(2503);
    test::WriteFile(dir.Path("src"), source);
    state.source.OpenForReading(dir.Path("src"));
    OpenFreshOutput(state, dir.Path("dst"));
    std::vector<std::size_t> checkedSizes;
    CopyChunks(state, host, 2502, [&](std::span<const std::uint8_t> chunk) {
        checkedSizes.push_back(chunk.size());
        // The chunk is already on disk when it is checked.
        EXPECT_EQ(test::ReadFile(dir.Path("dst")).size(), chunk.size());
        host.LogLine("checked");
    });
    state.output.Close();
    EXPECT_EQ(checkedSizes, std::vector<std::size_t>{1000});
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"checked", "1502 Bytes left to copy",
                                                    "502 Bytes left to copy"}));
    EXPECT_EQ(test::ReadFile(dir.Path("dst")), Bytes(source.begin(), source.end() - 1));
}

TEST_F(CopyChunksTest, ASourceThatEndsEarlyIsAFailure) {
    test::WriteFile(dir.Path("src"), Bytes(10, 1));
    state.source.OpenForReading(dir.Path("src"));
    state.output.OpenForWriting("/dev/null");
    test::ExpectFailure([&] { CopyChunks(state, host, 11); }, EIO,
                        "cannot read '" + dir.Path("src") +
                            "': got 10 of 11 bytes; the file changed while it was read");
}

} // namespace
} // namespace kuzo
