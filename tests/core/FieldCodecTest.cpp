/*
 * Checks the conversions of a four-byte field against one table: bytes to number, bytes to hex
 * text, and number back to bytes. The stored bytes run from lowest to highest, while the dump
 * shows the highest first. Each row must hold in both directions.
 */
#include "core/FieldCodec.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

struct FieldRow {
    const char* name;
    std::array<std::uint8_t, 4> stored; // in file order
    std::uint32_t value;
    const char* dump;
};

void PrintTo(const FieldRow& row, std::ostream* os) {
    *os << row.name;
}

class FieldCodec : public ::testing::TestWithParam<FieldRow> {};

TEST_P(FieldCodec, DecodesDumpsAndEncodesBack) {
    const FieldRow& row = GetParam();
    const auto& b = row.stored;
    EXPECT_EQ(ConvToVal(b[0], b[1], b[2], b[3]), row.value);
    EXPECT_EQ(HexDump(b[0], b[1], b[2], b[3]), row.dump);
    EXPECT_EQ(ConvToBin(row.value), row.stored);
}

// For example, SecondByte stores 0, 1, 0, 0, which is 1 * 256 = 256 and dumps as "00 00 01 00".
// TopBit and the rows after it need an unsigned 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldCodec,
    ::testing::Values(FieldRow{"Zero", {0, 0, 0, 0}, 0, "00 00 00 00"},
                      FieldRow{"One", {1, 0, 0, 0}, 1, "00 00 00 01"},
                      FieldRow{"SecondByte", {0, 1, 0, 0}, 256, "00 00 01 00"},
                      FieldRow{"HighAndLow", {0x0A, 0, 0, 0xAB}, 0xAB00000A, "AB 00 00 0A"},
                      FieldRow{"HeaderLen", {0x19, 0, 0, 0}, 25, "00 00 00 19"},
                      FieldRow{"TopBit", {0, 0, 0, 0x80}, 2147483648u, "80 00 00 00"},
                      FieldRow{"MaxWadSize", {0xE8, 0xFE, 0xFF, 0xFF}, 4294967016u, "FF FF FE E8"},
                      FieldRow{"AllBits", {0xFF, 0xFF, 0xFF, 0xFF}, 4294967295u, "FF FF FF FF"}),
    test::RowName());

} // namespace
} // namespace kuzo
