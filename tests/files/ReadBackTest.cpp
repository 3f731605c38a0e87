/*
 * Checks that reading an output back finds the first byte at which it departs from its expected
 * content. Each row writes its bytes to a real file, describes the content as held strings
 * followed by a range of a source file, and compares the two with the row's stretch length. A row
 * with an offset expects a failure naming it; one without expects success and progress that climbs
 * to the file's size.
 */
#include "files/ReadBack.h"

#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

using test::Bytes;
using test::TempDir;

std::string Text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

struct CompareRow {
    const char* name;
    Bytes onDisk;
    // The content: bytes held, then bytes of the source file, in turns as the row lays them out.
    std::vector<std::string> held{};
    std::uint64_t fromSource = 0; // bytes of the source after the held ones, from its byte 3 on
    std::size_t stretch = 4;
    std::optional<std::uint64_t> differsAt{}; // none: the same bytes
};

void PrintTo(const CompareRow& row, std::ostream* os) {
    *os << row.name;
}

// The source that rows copy from: 3 bytes that are not copied, then the copied ones.
const Bytes Source = test::PatternBytes(64, 3);

Bytes Concat(Bytes first, const Bytes& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Runs while Rows is being initialised, so Source must stay defined above Rows. The count can be
// at most 61, the 64 bytes less the 3 skipped.
Bytes Copied(std::size_t count) {
    return {Source.begin() + 3, Source.begin() + 3 + static_cast<std::ptrdiff_t>(count)};
}

// Inverting all the bits changes the byte whatever its value; `at` must lie inside the bytes.
Bytes Flipped(Bytes bytes, std::size_t at) {
    bytes[at] = static_cast<std::uint8_t>(~bytes[at]);
    return bytes;
}

const Bytes Head = {'h', 'e', 'a', 'd', 'e', 'r'};

// Offsets count from the start of the output, whose first 6 bytes are Head: with 10 copied bytes
// the content is 16 long, so a file of 15 differs at 15 and one of 17 at 16.
const CompareRow Rows[] = {
    {"HeldAndCopiedAcrossStretches", Concat(Head, Copied(20)), {Text(Head)}, 20},
    {"AStretchOfOneByte", Concat(Head, Copied(5)), {Text(Head)}, 5, 1},
    {"AStretchLongerThanTheFile", Concat(Head, Copied(5)), {Text(Head)}, 5, 1000},
    {"AnEmptyFile", {}, {}, 0},
    {"ADifferenceInTheHeldBytes", Concat(Flipped(Head, 2), Copied(9)), {Text(Head)}, 9, 4, 2},
    {"ADifferenceInTheCopiedBytes", Flipped(Concat(Head, Copied(20)), 17), {Text(Head)}, 20, 4, 17},
    {"ADifferenceInTheLastByte", Flipped(Concat(Head, Copied(20)), 25), {Text(Head)}, 20, 4, 25},
    {"AFileThatEndsEarly", Concat(Head, Copied(9)), {Text(Head)}, 10, 4, 15},
    {"AFileThatHoldsMore", Concat(Head, Copied(11)), {Text(Head)}, 10, 4, 16},
    {"AnEmptyFileThatShouldHoldBytes", {}, {"x"}, 0, 4, 0},
    {"BytesWhereNoneShouldBe", {'x'}, {}, 0, 4, 0},
};

class ReadBackComparison : public ::testing::TestWithParam<CompareRow> {};

TEST_P(ReadBackComparison, FindsTheFirstByteThatDiffers) {
    const CompareRow& row = GetParam();
    TempDir dir;
    test::WriteFile(dir.Path("source"), Source);
    FileSlot source;
    source.OpenForReading(dir.Path("source"));
    FileSlot output;
    output.OpenForWriting(dir.Path("output"));
    output.WriteAll(Text(row.onDisk));
    output.SyncData();
    OutputContent content;
    for (const std::string& held : row.held) {
        content.push_back(ContentPiece::Held(held));
    }
    // Added even when fromSource is 0, so the empty rows pass a piece of no bytes.
    content.push_back(ContentPiece::CopiedFrom(source, 3, row.fromSource));
    std::vector<std::uint64_t> progress;
    const auto readBack = [&] {
        ReadBackAndCompare(output, "out.WAD", content, row.stretch,
                           [&](std::uint64_t done) { progress.push_back(done); });
    };

    // Asks whether an offset is present, not for its value, so a difference at byte 0 still takes
    // this branch.
    if (row.differsAt) {
        test::ExpectFailure(readBack, EIO,
                            "'out.WAD' read back from the disk differs from its source at byte " +
                                std::to_string(*row.differsAt));
    } else {
        readBack();
        // A stretch at a time, up to the whole file.
        EXPECT_EQ(progress.empty(), row.onDisk.empty());
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        // Sorted and without equal neighbours, the reports strictly increase.
        EXPECT_EQ(std::adjacent_find(progress.begin(), progress.end()), progress.end());
        if (!progress.empty()) {
            EXPECT_EQ(progress.back(), row.onDisk.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Contents, ReadBackComparison, ::testing::ValuesIn(Rows), test::RowName());

} // namespace
} // namespace kuzo
