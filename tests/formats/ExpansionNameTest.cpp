// The two values that name an obb for the game, each by Android's rule, and the name they make.
#include "formats/ExpansionName.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

// `expected` is nullopt where the text must be refused.
struct VersionCodeRow {
    const char* name;
    std::string text;
    std::optional<std::uint32_t> expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the row type; a failure then shows the row's name, not a dump of its bytes.
void PrintTo(const VersionCodeRow& row, std::ostream* os) {
    *os << row.name;
}

class VersionCodeTest : public ::testing::TestWithParam<VersionCodeRow> {};

TEST_P(VersionCodeTest, IsAPositiveDecimalNumberOf31Bits) {
    EXPECT_EQ(ParseVersionCode(GetParam().text), GetParam().expected);
}

// 2147483647 is 2^31 - 1, the last value accepted, and 2147483648 is one over. 4294967296 is 2^32,
// which no longer fits the uint32_t result, so it must be refused, not wrapped to 0. Leading zeros
// don't switch to octal: "0042" gives 42, not 34.
INSTANTIATE_TEST_SUITE_P(
    Texts, VersionCodeTest,
    ::testing::Values(
        VersionCodeRow{"One", "1", 1u}, VersionCodeRow{"Typical", "123", 123u},
        VersionCodeRow{"Largest", "2147483647", MaxVersionCode},
        VersionCodeRow{"LeadingZerosAreTheSameNumber", "0042", 42u},
        VersionCodeRow{"Zero", "0", std::nullopt}, VersionCodeRow{"ZerosOnly", "000", std::nullopt},
        VersionCodeRow{"Over31Bits", "2147483648", std::nullopt},
        VersionCodeRow{"Over32Bits", "4294967296", std::nullopt},
        VersionCodeRow{"Empty", "", std::nullopt}, VersionCodeRow{"Negative", "-1", std::nullopt},
        VersionCodeRow{"Plus", "+1", std::nullopt}, VersionCodeRow{"Space", " 1", std::nullopt},
        VersionCodeRow{"TrailingLetter", "12a", std::nullopt},
        VersionCodeRow{"Placeholder", "___", std::nullopt}),
    test::RowName());

struct PackageIdRow {
    const char* name;
    std::string text;
    bool valid;
};
void PrintTo(const PackageIdRow& row, std::ostream* os) {
    *os << row.name;
}

class PackageIdTest : public ::testing::TestWithParam<PackageIdRow> {};

// The text is streamed too, because PrintTo shows only the row's name.
TEST_P(PackageIdTest, IsAnAndroidApplicationId) {
    EXPECT_EQ(IsPackageId(GetParam().text), GetParam().valid) << GetParam().text;
}

// An id needs at least two segments joined by dots, each starting with an ASCII letter and going
// on with letters, digits or underscores. Refusing both kinds of slash also keeps path separators
// out of the file name built from the id.
INSTANTIATE_TEST_SUITE_P(
    Texts, PackageIdTest,
    ::testing::Values(
        PackageIdRow{"TwoSegments", "a.b", true},
        PackageIdRow{"Typical", "com.example.tarnwhistle", true},
        PackageIdRow{"DigitsAndUnderscores", "Com.x_1.b2_", true},
        PackageIdRow{"OneSegment", "tarnwhistle", false}, PackageIdRow{"Empty", "", false},
        PackageIdRow{"EmptySegment", "com..a", false}, PackageIdRow{"LeadingDot", ".com.a", false},
        PackageIdRow{"TrailingDot", "com.a.", false},
        PackageIdRow{"SegmentStartsWithADigit", "com.1a", false},
        PackageIdRow{"SegmentStartsWithAnUnderscore", "com._a", false},
        PackageIdRow{"Hyphen", "com.a-b", false}, PackageIdRow{"Separator", "com/x.a", false},
        PackageIdRow{"WindowsSeparator", "com\\x.a", false},
        PackageIdRow{"NonAsciiLetter", "com.\xC3\xA4", false},
        PackageIdRow{"Space", "com. a", false}),
    test::RowName());

// Without a version code, three underscores take its place; ParseVersionCode refuses that same
// text, so the placeholder can't be read back as a number.
TEST(ExpansionFileName, HoldsTheVersionCodeOrThePlaceholder) {
    EXPECT_EQ(ExpansionFileName(123u, "com.example.tarnwhistle"),
              "main.123.com.example.tarnwhistle.obb");
    // The largest code is written with all its ten digits, without grouping or a sign.
    EXPECT_EQ(ExpansionFileName(MaxVersionCode, "a.b"), "main.2147483647.a.b.obb");
    EXPECT_EQ(ExpansionFileName(std::nullopt, "a.b"), "main.___.a.b.obb");
}

} // namespace
} // namespace kuzo
