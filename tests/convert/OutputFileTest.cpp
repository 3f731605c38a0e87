#include "convert/OutputFile.h"

#include "core/Failure.h"
#include "core/FileSystem.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/TempDir.h"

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
    return {name + "\r\n\r\nFile already exist, overwrite?", Buttons::YesNo, Icon::Question,
            defaultButton, "Overwrite"};
}

TEST(ConfirmOverwrite, NoFileNoQuestion) {
    TempDir dir;
    RecordingHost host;
    EXPECT_TRUE(ConfirmOverwrite(dir.Path("new.wad"), "new.wad", DefaultButton::Second, host));
    EXPECT_TRUE(host.Calls().empty());
}

TEST(ConfirmOverwrite, AnEmptyFileCountsAsExisting) {
    for (const auto& [answer, defaultButton, goesOn] :
         {std::tuple{Answer::No, DefaultButton::Second, false},
          // a box closed without an answer
          std::tuple{Answer::Cancel, DefaultButton::Second, false},
          std::tuple{Answer::Yes, DefaultButton::First, true}}) {
        TempDir dir;
        test::WriteFile(dir.Path("old.wad"), Bytes{});
        RecordingHost host;
        host.QueueAnswer(answer);
        EXPECT_EQ(ConfirmOverwrite(dir.Path("old.wad"), "old.wad", defaultButton, host), goesOn);
        std::vector<HostCall> expected = {LogCall("File already exist..."), BusyCall(false),
                                          BoxCall(OverwriteQuestion("old.wad", defaultButton))};
        if (goesOn) {
            expected.insert(expected.end(), {LogCall("Overwrite..."), BusyCall(true)});
        } else {
            expected.push_back(LogCall("Exiting..."));
        }
        EXPECT_EQ(host.Calls(), expected);
        EXPECT_TRUE(test::ReadFile(dir.Path("old.wad")).empty());
    }
}

TEST(OpenFreshOutput, EmptiesALongerFileAndCreatesAMissingOne) {
    TempDir dir;
    ConversionState state;
    test::WriteFile(dir.Path("old"), Bytes(100, 1));
    OpenFreshOutput(state, dir.Path("old"));
    state.handle2.WriteAll(std::string("abc"));
    state.handle2.Close();
    EXPECT_EQ(test::ReadText(dir.Path("old")), "abc");

    OpenFreshOutput(state, dir.Path("new"));
    state.handle2.Close();
    EXPECT_EQ(GetFileSize(dir.Path("new")), 0);
}

TEST(OpenFreshOutput, NeverEmptiesTheFileThatHandle1Reads) {
    TempDir dir;
    const Bytes obb(64, 7);
    test::WriteFile(dir.Path("a.obb"), obb);
    ASSERT_EQ(::link(dir.Path("a.obb").c_str(), dir.Path("hard").c_str()), 0);
    ASSERT_EQ(::symlink(dir.Path("a.obb").c_str(), dir.Path("soft").c_str()), 0);
    ConversionState state;
    state.handle1.OpenForReading(dir.Path("a.obb"));
    for (const char* name : {"a.obb", "hard", "soft"}) {
        try {
            OpenFreshOutput(state, dir.Path(name));
            ADD_FAILURE() << name << " was opened";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Description(), "cannot write '" + dir.Path(name) +
                                                 "': it is the source file '" + dir.Path("a.obb") +
                                                 "', which is being read");
        }
        EXPECT_FALSE(state.handle2.IsOpen());
        EXPECT_EQ(test::ReadFile(dir.Path("a.obb")), obb);
    }
}

class CopyChunksTest : public ::testing::Test {
protected:
    // Copies count bytes of a sparse source into /dev/null and returns the progress lines.
    std::vector<std::string> ProgressLines(std::uint32_t count) {
        test::MakeSparseFile(dir.Path("src"), count);
        state.handle1.OpenForReading(dir.Path("src"));
        state.handle2.OpenForWriting("/dev/null");
        CopyChunks(state, host, count);
        // Everything was read: the source is at its end.
        std::array<std::uint8_t, 1> next{};
        EXPECT_THROW(state.handle1.ReadExactly(next), Failure);
        return host.Log();
    }

    TempDir dir;
    RecordingHost host;
    ConversionState state;
};

TEST_F(CopyChunksTest, ProgressLinesFollowEveryChunkButTheLast) {
    struct Row {
        std::uint32_t count;
        std::vector<std::string> lines;
    };
    const std::vector<Row> rows = {
        {1, {}},
        {10'000'000, {}},
        {10'000'001, {"1 Bytes left to copy"}},
        {20'000'000, {"10000000 Bytes left to copy"}},
        {30'000'001,
         {"20000001 Bytes left to copy", "10000001 Bytes left to copy", "1 Bytes left to copy"}},
    };
    for (const Row& row : rows) {
        host.Reset();
        EXPECT_EQ(ProgressLines(row.count), row.lines) << row.count;
    }
}

TEST_F(CopyChunksTest, TheLargestCountTakes430Chunks) {
    const std::vector<std::string> lines = ProgressLines(4'294'967'295u);
    ASSERT_EQ(lines.size(), 429u);
    EXPECT_EQ(lines.front(), "4284967295 Bytes left to copy");
    EXPECT_EQ(lines[1], "4274967295 Bytes left to copy");
    EXPECT_EQ(lines.back(), "4967295 Bytes left to copy");
}

TEST_F(CopyChunksTest, ZeroCopiesNothingAndRunsNoCheck) {
    state.handle1.OpenForReading("/dev/null");
    state.handle2.OpenForWriting("/dev/full");
    bool checked = false;
    CopyChunks(state, host, 0, [&](auto) { checked = true; });
    EXPECT_FALSE(checked);
    EXPECT_TRUE(host.Calls().empty());
}

TEST_F(CopyChunksTest, MovesTheBytesAcrossChunksAndChecksTheFirstChunkOnce) {
    const Bytes source = test::PatternBytes(10'000'003);
    test::WriteFile(dir.Path("src"), source);
    state.handle1.OpenForReading(dir.Path("src"));
    OpenFreshOutput(state, dir.Path("dst"));
    std::vector<std::size_t> checkedSizes;
    CopyChunks(state, host, 10'000'002, [&](std::span<const std::uint8_t> chunk) {
        checkedSizes.push_back(chunk.size());
        // The chunk is already on disk when it is checked.
        EXPECT_EQ(test::ReadFile(dir.Path("dst")).size(), chunk.size());
        host.LogLine("checked");
    });
    state.handle2.Close();
    EXPECT_EQ(checkedSizes, std::vector<std::size_t>{10'000'000});
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"checked", "2 Bytes left to copy"}));
    EXPECT_EQ(test::ReadFile(dir.Path("dst")), Bytes(source.begin(), source.end() - 1));
}

TEST_F(CopyChunksTest, ASourceThatEndsEarlyIsAFailure) {
    test::WriteFile(dir.Path("src"), Bytes(10, 1));
    state.handle1.OpenForReading(dir.Path("src"));
    state.handle2.OpenForWriting("/dev/null");
    try {
        CopyChunks(state, host, 11);
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Description(), "cannot read '" + dir.Path("src") +
                                             "': got 10 of 11 bytes; the file changed while it "
                                             "was read");
    }
}

} // namespace
} // namespace kuzo
