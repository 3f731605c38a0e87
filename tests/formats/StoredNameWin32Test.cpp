// A stored name that Windows takes for a device becomes an ordinary file of the same length, so
// that the WAD is never sent to NUL, a port or a printer.
#include "formats/StoredName.h"
#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

struct DeviceNameRow {
    const char* name;
    std::string raw;
    std::string clean;
    std::vector<std::uint8_t> replacedBytes; // in order
};

void PrintTo(const DeviceNameRow& row, std::ostream* os) {
    *os << row.name;
}

class DeviceNameCleaning : public ::testing::TestWithParam<DeviceNameRow> {};

TEST_P(DeviceNameCleaning, ReplacesTheFirstByteOfAReservedName) {
    const CleanedName cleaned = CleanStoredName(GetParam().raw);
    EXPECT_EQ(cleaned.name, GetParam().clean);
    EXPECT_EQ(cleaned.replaced, GetParam().replacedBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameCleaning,
    ::testing::Values(DeviceNameRow{"Nul", "NUL", "_UL", {'N'}},
                      DeviceNameRow{"NulWithExtension", "nul.wad", "_ul.wad", {'n'}},
                      DeviceNameRow{"Com1", "COM1.WAD", "_OM1.WAD", {'C'}},
                      DeviceNameRow{"Lpt9", "lpt9", "_pt9", {'l'}},
                      DeviceNameRow{"ConsoleOutput", "CONOUT$.WAD", "_ONOUT$.WAD", {'C'}},
                      DeviceNameRow{"AuxBeforeSpaces", "AUX  .WAD", "_UX  .WAD", {'A'}},
                      // The trailing dot is replaced, and "CON_" is no device.
                      DeviceNameRow{"ConWithTrailingDot", "CON.", "CON_", {'.'}},
                      DeviceNameRow{"Null", "NULL.WAD", "NULL.WAD", {}},
                      DeviceNameRow{"Com10", "COM10", "COM10", {}}),
    test::RowName());

} // namespace
} // namespace kuzo
