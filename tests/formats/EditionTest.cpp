/*
 * Pins the obb names made from the two package ids, the lookup of an edition by its WAD name, and
 * the limits that sort a WAD by size.
 */
#include "formats/Edition.h"

#include "KuzoSettings.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

TEST(EditionNames, AreTheExpansionFileNamesOfThePackageIds) {
    EXPECT_EQ(FullEditionObbName(), std::string("main.___.") + settings::FullPackageId + ".obb");
    EXPECT_EQ(FreeEditionObbName(), std::string("main.___.") + settings::FreePackageId + ".obb");
}

// The whole name must match: a suffix or a leading space gives nullopt, as does an empty name.
TEST(KnownEdition, IgnoresLetterCaseAndNothingElse) {
    EXPECT_EQ(KnownEdition("data_Android.wad"), Edition::FullPromo);
    EXPECT_EQ(KnownEdition("DATA_ANDROID_FREE.WAD"), Edition::Free);
    EXPECT_EQ(KnownEdition("DATA_ANDROID.WAD.bak"), std::nullopt);
    EXPECT_EQ(KnownEdition(" DATA_ANDROID.WAD"), std::nullopt);
    EXPECT_EQ(KnownEdition(""), std::nullopt);
}

// Both limits are inclusive, so each is paired with its neighbour just outside.
TEST(JudgeWadSize, BothBoundsAreExpected) {
    EXPECT_EQ(JudgeWadSize(64'999'999), WadSize::Smaller);
    EXPECT_EQ(JudgeWadSize(65'000'000), WadSize::Expected);
    EXPECT_EQ(JudgeWadSize(1'000'000'000), WadSize::Expected);
    EXPECT_EQ(JudgeWadSize(1'000'000'001), WadSize::Bigger);
}

} // namespace
} // namespace kuzo
