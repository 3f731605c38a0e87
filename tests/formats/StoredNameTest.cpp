#include "formats/StoredName.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

struct NameRow {
    const char* name;
    std::string raw;
    std::string clean;
    std::vector<std::uint8_t> replacedBytes; // in order
};

void PrintTo(const NameRow& row, std::ostream* os) {
    *os << row.name;
}

class NameCleaning : public ::testing::TestWithParam<NameRow> {};

TEST_P(NameCleaning, ReplacesWhatAFileNameCannotHoldOneForOne) {
    const NameRow& row = GetParam();
    const CleanedName cleaned = CleanStoredName(row.raw);
    EXPECT_EQ(cleaned.name, row.clean);
    EXPECT_EQ(cleaned.replaced, row.replacedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameCleaning,
    ::testing::Values(
        NameRow{"Unchanged", "DATA_ANDROID.WAD", "DATA_ANDROID.WAD", {}},
        NameRow{"LowerCaseStays", "data_android.wad", "data_android.wad", {}},
        NameRow{"ColonFifth", "DATA:ANDROID.WAD", "DATA_ANDROID.WAD", {58}},
        NameRow{"LeadingSpaceTrailingDot", " name.", "_name_", {32, 46}},
        NameRow{"InnerDotsAndSpacesStay", ".my data.v2.wad", ".my data.v2.wad", {}},
        NameRow{"OnlyLastTrailingDot", "a..", "a._", {46}}, NameRow{"SingleDot", ".", "_", {46}},
        NameRow{"SingleSpace", " ", "_", {32}},
        NameRow{"ZeroByte", std::string("a\0b", 3), "a_b", {0}},
        NameRow{"ControlBytes", "\x1f\x01x", "__x", {31, 1}},
        NameRow{"Reserved", "\"*/:<>?\\|", "_________", {34, 42, 47, 58, 60, 62, 63, 92, 124}},
        NameRow{"HighBytesAndDeletePass", "\x7f\x80\xff.wad", "\x7f\x80\xff.wad", {}}),
    test::RowName());

} // namespace
} // namespace kuzo
