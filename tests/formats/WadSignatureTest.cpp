/*
 * Runs WadSignature on short byte sequences and compares its verdict with the one in each row.
 */
#include "formats/WadSignature.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>
#include <vector>

namespace kuzo {
namespace {

struct SignatureRow {
    const char* name;
    // May be shorter or longer than the six bytes tested: five give false, and a seventh is
    // ignored.
    std::vector<std::uint8_t> head;
    bool isWad;
};

void PrintTo(const SignatureRow& row, std::ostream* os) {
    *os << row.name;
}

class WadSignatureTest : public ::testing::TestWithParam<SignatureRow> {};

TEST_P(WadSignatureTest, TestsTheFirstSixBytes) {
    EXPECT_EQ(WadSignature(GetParam().head), GetParam().isWad);
}

// Each refused row departs from the first one in a single byte or lacks its last, so a failure
// points at one comparison. Byte 4 may be 0x40 or 0x42, and the row with 0x41 shows that these are
// two values and not a range.
INSTANTIATE_TEST_SUITE_P(
    Heads, WadSignatureTest,
    ::testing::Values(SignatureRow{"Byte4Is42", {0x34, 0x12, 0x02, 0x02, 0x42, 0x02}, true},
                      SignatureRow{"Byte4Is40", {0x34, 0x12, 0x02, 0x02, 0x40, 0x02, 0xFF}, true},
                      SignatureRow{"Byte4Is41", {0x34, 0x12, 0x02, 0x02, 0x41, 0x02}, false},
                      SignatureRow{"Byte5Is00", {0x34, 0x12, 0x02, 0x02, 0x42, 0x00}, false},
                      SignatureRow{"Byte0Differs", {0x35, 0x12, 0x02, 0x02, 0x42, 0x02}, false},
                      SignatureRow{"Byte1Differs", {0x34, 0x13, 0x02, 0x02, 0x42, 0x02}, false},
                      SignatureRow{"Byte2Differs", {0x34, 0x12, 0x03, 0x02, 0x42, 0x02}, false},
                      SignatureRow{"Byte3Differs", {0x34, 0x12, 0x02, 0x00, 0x42, 0x02}, false},
                      SignatureRow{"FiveBytes", {0x34, 0x12, 0x02, 0x02, 0x42}, false}),
    kuzo::test::RowName());

} // namespace
} // namespace kuzo
