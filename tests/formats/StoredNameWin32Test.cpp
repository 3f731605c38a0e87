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
    std::string device;
};

void PrintTo(const DeviceNameRow& row, std::ostream* os) {
    *os << row.name;
}

class DeviceNameCleaning : public ::testing::TestWithParam<DeviceNameRow> {};

TEST_P(DeviceNameCleaning, ReplacesTheFirstByteOfAReservedName) {
    const CleanedName cleaned = CleanStoredName(GetParam().raw);
    EXPECT_EQ(cleaned.name, GetParam().clean);
    EXPECT_EQ(cleaned.replaced, GetParam().replacedBytes);
    EXPECT_EQ(cleaned.reservedDevice, GetParam().device);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DeviceNameCleaning,
    ::testing::Values(
        DeviceNameRow{"Nul", "NUL", "_UL", {'N'}, "NUL"},
        DeviceNameRow{"NulWithExtension", "nul.wad", "_ul.wad", {'n'}, "NUL"},
        DeviceNameRow{"Com1", "COM1.WAD", "_OM1.WAD", {'C'}, "COM1"},
        DeviceNameRow{"Lpt9", "lpt9", "_pt9", {'l'}, "LPT9"},
        DeviceNameRow{"ConsoleOutput", "CONOUT$.WAD", "_ONOUT$.WAD", {'C'}, "CONOUT$"},
        DeviceNameRow{"AuxBeforeSpaces", "AUX  .WAD", "_UX  .WAD", {'A'}, "AUX"},
        // The device's letter comes first, before the bytes replaced anyway.
        DeviceNameRow{"PrnWithAColon", "prn.a:b", "_rn.a_b", {'p', ':'}, "PRN"},
        // The trailing dot is replaced, and "CON_" is no device.
        DeviceNameRow{"ConWithTrailingDot", "CON.", "CON_", {'.'}, ""},
        DeviceNameRow{"Null", "NULL.WAD", "NULL.WAD", {}, ""},
        // Without the dot of its extension, which Windows would run, "nul_bat" is
        // no device.
        DeviceNameRow{"NulWithARunnableExtension", "nul.bat", "nul_bat", {'.'}, ""},
        DeviceNameRow{
            "Com1BeforeARunnableExtension", "COM1.x.bat", "_OM1.x_bat", {'C', '.'}, "COM1"},
        DeviceNameRow{"Com10", "COM10", "COM10", {}, ""}),
    test::RowName());

} // namespace
} // namespace kuzo
