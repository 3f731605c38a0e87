/*
 * Pins how paths are turned into the prefixed wide form that Windows takes literally.
 */
#include "files/Win32Path.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

TEST(Win32Path, IsAbsoluteAndPrefixedSoThatNoLengthLimitApplies) {
    EXPECT_EQ(Win32Path(R"(C:\x\a.obb)"), LR"(\\?\C:\x\a.obb)");
    // Windows resolves no dots or forward slashes after the prefix, so they must be gone already.
    EXPECT_EQ(Win32Path("C:/x/./y/../a.obb"), LR"(\\?\C:\x\a.obb)");
    EXPECT_EQ(Win32Path(R"(\\server\share\a.obb)"), LR"(\\?\UNC\server\share\a.obb)");
    EXPECT_EQ(Win32Path(R"(\\?\C:\x\a.obb)"), LR"(\\?\C:\x\a.obb)");
    EXPECT_EQ(Win32Path(""), L"");
}

TEST(Win32Path, LeavesADeviceADevice) {
    // Prefixed like a file, it would no longer name the device.
    EXPECT_EQ(Win32Path("NUL"), LR"(\\.\NUL)");
    EXPECT_EQ(Win32Path(R"(\\.\NUL)"), LR"(\\.\NUL)");
}

} // namespace
} // namespace kuzo
