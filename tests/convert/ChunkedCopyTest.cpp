/*
 * Exercises CopyChunks, which moves a given number of bytes between two open files in chunks, logs
 * what is left between chunks and can hand the head of the first chunk to a check. The tests open
 * the fixture's two file slots, run the copy against a recording host, and then look at the log,
 * the copied bytes or the exception. The progress tests share a helper that reads a sparse source
 * and writes to the null device, so that even the largest 32-bit count needs no room for its
 * output.
 */
#include "convert/ChunkedCopy.h"

#include "convert/ConversionState.h"
#include "convert/Stopping.h"
#include "core/Failure.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::RecordingHost;
using test::TempDir;

class CopyChunksTest : public ::testing::Test {
protected:
    // Copies count bytes of a sparse source into the null device and returns the progress lines.
    std::vector<std::string> ProgressLines(std::uint32_t count) {
        // The source gets exactly count bytes, so the extra read below can fail only if the copy
        // consumed them all.
        test::MakeSparseFile(dir.Path("src"), count);
        from.OpenForReading(dir.Path("src"));
        to.OpenForWriting(test::NullDevice);
        CopyChunks(from, to, host, count, chunkSize);
        // Everything was read: the source is at its end.
        std::array<std::uint8_t, 1> next{};
        EXPECT_THROW(from.ReadExactly(next), Failure);
        return host.Log();
    }

    // Members are destroyed in reverse order, so the file slots go before the folder that holds
    // their files.
    TempDir dir;
    RecordingHost host;
    FileSlot from;
    FileSlot to;
    std::uint32_t chunkSize = CopyChunkSize;
};

struct ChunkRow {
    const char* name;
    std::uint32_t count;
    std::vector<std::string> lines;
};

// googletest finds this overload by argument lookup and prints the row's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ChunkRow& row, std::ostream* os) {
    *os << row.name;
}

class ChunkCounts : public CopyChunksTest, public ::testing::WithParamInterface<ChunkRow> {};

// Chunks of 10 bytes: the rule is the same at any chunk size.
TEST_P(ChunkCounts, ProgressLinesFollowEveryChunkButTheLast) {
    chunkSize = 10;
    EXPECT_EQ(ProgressLines(GetParam().count), GetParam().lines);
}

// A line is due only while bytes are left. 31 bytes go as 10, 10, 10 and 1, which leaves 21, 11
// and 1 after the first three chunks; 20 bytes end exactly on a chunk, and no line with 0 follows.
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
    // 429 full chunks move 4,290,000,000 bytes and the 430th moves the last 4,967,295, so there
    // are 429 lines. The count is the maximum of std::uint32_t, where a sum of count and chunk
    // size in 32 bits would wrap.
    const std::vector<std::string> lines = ProgressLines(4'294'967'295u);
    ASSERT_EQ(lines.size(), 429u);
    EXPECT_EQ(lines.front(), "4284967295 Bytes left to copy");
    EXPECT_EQ(lines[1], "4274967295 Bytes left to copy");
    EXPECT_EQ(lines.back(), "4967295 Bytes left to copy");
}

TEST_F(CopyChunksTest, ZeroCopiesNothingAndRunsNoCheck) {
    from.OpenForReading(test::NullDevice);
    to.OpenForWriting(dir.Path("dst"));
    bool checked = false;
    CopyChunks(from, to, host, 0, chunkSize, {6, [&](auto) { checked = true; }});
    to.Close();
    EXPECT_FALSE(checked);
    EXPECT_TRUE(host.Calls().empty());
    EXPECT_TRUE(test::ReadFile(dir.Path("dst")).empty());
}

TEST_F(CopyChunksTest, MovesTheBytesAcrossChunksAndChecksTheFirstChunkOnce) {
    const Bytes source = test::PatternBytes(2503);
    test::WriteFile(dir.Path("src"), source);
    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(dir.Path("dst"));
    std::vector<Bytes> checked;
    // The count is one less than the source's size, so the count and not the end of the file must
    // stop the copy. The chunks are 1000, 1000 and 502 bytes; the check sees 6 bytes of the first,
    // before the first progress line.
    CopyChunks(from, to, host, 2502, 1000, {6, [&](std::span<const std::uint8_t> head) {
                                                checked.emplace_back(head.begin(), head.end());
                                                // The whole chunk is written when it is checked.
                                                EXPECT_EQ(test::ReadFile(dir.Path("dst")).size(),
                                                          1000u);
                                                host.LogLine("checked");
                                            }});
    to.Close();
    EXPECT_EQ(checked, std::vector<Bytes>{Bytes(source.begin(), source.begin() + 6)});
    EXPECT_EQ(host.Log(), (std::vector<std::string>{"checked", "1502 Bytes left to copy",
                                                    "502 Bytes left to copy"}));
    EXPECT_EQ(test::ReadFile(dir.Path("dst")), Bytes(source.begin(), source.end() - 1));
}

TEST_F(CopyChunksTest, ASourceThatEndsEarlyIsAFailure) {
    test::WriteFile(dir.Path("src"), Bytes(10, 1));
    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(test::NullDevice);
    // The default chunk is larger than 11 bytes, so a single read asks for all 11 and the message
    // counts within it.
    test::ExpectFailure([&] { CopyChunks(from, to, host, 11, chunkSize); }, EIO,
                        "cannot read '" + dir.Path("src") +
                            "': got 10 of 11 bytes; the file changed while it was read");
}

TEST_F(CopyChunksTest, AStopBetweenChunksLeavesTheRestUncopied) {
    test::WriteFile(dir.Path("src"), test::PatternBytes(30));
    from.OpenForReading(dir.Path("src"));
    to.OpenForWriting(dir.Path("dst"));
    // The stop is requested from inside the first progress line, when 10 of 30 bytes are written.
    // The copy must notice it before the second chunk, and the first chunk stays in the file.
    host.OnLine("20 Bytes left to copy", [&] { host.stopRequested = true; });
    EXPECT_THROW(CopyChunks(from, to, host, 30, 10), Interruption);
    to.Close();
    EXPECT_EQ(test::ReadFile(dir.Path("dst")).size(), 10u);
}

} // namespace
} // namespace kuzo
