/*
 * Checks the obb header's exact bytes as written, and its fields as read back from a file cut
 * short inside the header.
 */
#include "formats/ObbLayout.h"

#include "files/FileSlot.h"
#include "tests/support/ObbFiles.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

TEST(ObbHeaderBytes, LaysOutTheSixFieldsAroundTheName) {
    const std::string header = ObbHeaderBytes("DATA_ANDROID.WAD", 65'000'000);
    // The length 12 keeps the zero bytes, at which a plain literal would end; \x28 is 40, the
    // header's own 12 + 16 + 12 bytes.
    EXPECT_EQ(header, std::string("\x01\0\0\0\x01\0\0\0\x10\0\0\0", 12) + "DATA_ANDROID.WAD" +
                          std::string("\x28\0\0\0\x40\xD2\xDF\x03\xFF\xFF\xFF\xFF", 12));
}

TEST(ObbFieldReader, ReadsTheHeaderBackAndZerosPastTheEnd) {
    test::TempDir dir;
    // Fifteen bytes hold three fields, the one-byte name and half of the next field, 12 + 1 + 12 =
    // 25.
    test::WriteFile(dir.Path("a.obb"), ObbHeaderBytes("A", 7).substr(0, 15));
    FileSlot obb;
    obb.OpenForReading(dir.Path("a.obb"));
    ObbFieldReader fields(obb);
    EXPECT_EQ(fields.NextField().value, ObbLeading);
    EXPECT_EQ(fields.NextField().value, ObbEntryCount);
    EXPECT_EQ(fields.NextField().value, 1u);
    EXPECT_EQ(fields.NextName(1), "A");
    const ObbField cut = fields.NextField(); // two of its four bytes are in the file
    EXPECT_EQ(cut.bytes, (std::array<std::uint8_t, 4>{25, 0, 0, 0}));
    EXPECT_EQ(fields.NextField().value, 0u);
}

} // namespace
} // namespace kuzo
