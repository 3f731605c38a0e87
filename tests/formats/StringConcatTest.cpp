/*
 * Pins how the builder counts used and allocated characters as text is added, and that it fails
 * rather than overflow its 32-bit counters.
 */
#include "formats/StringConcat.h"

#include "core/Failure.h"

#include <gtest/gtest.h>
#include <limits>

namespace kuzo {
namespace {

TEST(StringConcat, StartsEmptyAndIgnoresEmptyText) {
    StringConcat builder;
    EXPECT_EQ(builder.GetStr(), "");
    builder.Add("");
    EXPECT_EQ(builder.lngAllocated, 0);
    EXPECT_EQ(builder.lngUsed, 0);
    EXPECT_EQ(builder.lngAllocSize, 1000);
}

TEST(StringConcat, FirstCharacterTakesOneBlock) {
    StringConcat builder;
    builder.Add("a");
    EXPECT_EQ(builder.lngAllocated, 1000);
    EXPECT_EQ(builder.lngUsed, 1);
    EXPECT_EQ(builder.GetStr(), "a");
}

// The growth is shortfall / block size + 1 blocks, in whole numbers: 3 / 3 + 1 = 2 blocks, but 5 /
// 3 + 1 = 2 as well.
TEST(StringConcat, GrowsByWholeBlocksOnlyWhenAnAddDoesNotFit) {
    StringConcat builder;
    builder.lngAllocSize = 3;
    builder.Add("abc"); // a shortfall of exactly one block grows by two
    EXPECT_EQ(builder.lngAllocated, 6);
    builder.Add("def"); // fits in place
    EXPECT_EQ(builder.lngAllocated, 6);
    builder.Add("g"); // shortfall 1: one block
    EXPECT_EQ(builder.lngAllocated, 9);
    builder.Add("hijklmn"); // shortfall 5: two blocks
    EXPECT_EQ(builder.lngAllocated, 15);
    EXPECT_EQ(builder.lngUsed, 14);
    EXPECT_EQ(builder.GetStr(), "abcdefghijklmn");
}

TEST(StringConcat, GrowingPast32BitsIsAFailure) {
    StringConcat builder;
    // The counters are set by hand, so no huge text is needed. Two more characters would pass the
    // maximum by one, and the failed Add must leave lngUsed as it was.
    builder.lngAllocated = std::numeric_limits<std::int32_t>::max() - 1;
    builder.lngUsed = builder.lngAllocated;
    EXPECT_THROW(builder.Add("ab"), Failure);
    EXPECT_EQ(builder.lngUsed, std::numeric_limits<std::int32_t>::max() - 1);
}

} // namespace
} // namespace kuzo
