#include "formats/Edition.h"

#include "core/Text.h"
#include "formats/ExpansionName.h"

#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

std::optional<Edition> EditionNamed(const std::string& wadTitle) {
    const GameEdition* known = KnownEdition(wadTitle);
    return known ? std::optional(known->edition) : std::nullopt;
}

// Each row of the table, as the code reads it; a new edition's row is tested here as it is added.
class GameEditionTest : public ::testing::TestWithParam<GameEdition> {};

TEST_P(GameEditionTest, ItsNameInAnyLetterCaseTellsItAndNothingElse) {
    const GameEdition& row = GetParam();
    const std::string name = row.wadName;
    EXPECT_EQ(EditionNamed(name), row.edition);
    EXPECT_EQ(EditionNamed(ToLowerAscii(name)), row.edition);
    EXPECT_EQ(EditionNamed(name + ".bak"), std::nullopt);
    EXPECT_EQ(EditionNamed(" " + name), std::nullopt);
    EXPECT_EQ(EditionNamed(name.substr(1)), std::nullopt);
}

// The package id names the obb, so a setting that is no package id would make it a path
// elsewhere.
TEST_P(GameEditionTest, ItsObbIsNamedByItsPackageId) {
    const GameEdition& row = GetParam();
    EXPECT_TRUE(IsPackageId(row.packageId))
        << row.packageIdSetting << " is '" << row.packageId << "', not an Android package id";
    EXPECT_EQ(DefaultObbName(row), std::string("main.___.") + row.packageId + ".obb");
}

TEST_P(GameEditionTest, ItsWadSizesIncludeBothBounds) {
    const GameEdition& row = GetParam();
    ASSERT_LT(row.smallestWad, row.biggestWad);
    EXPECT_EQ(JudgeWadSize(row, row.smallestWad - 1), WadSize::Smaller);
    EXPECT_EQ(JudgeWadSize(row, row.smallestWad), WadSize::Expected);
    EXPECT_EQ(JudgeWadSize(row, row.biggestWad), WadSize::Expected);
    EXPECT_EQ(JudgeWadSize(row, row.biggestWad + 1), WadSize::Bigger);
}

INSTANTIATE_TEST_SUITE_P(Table, GameEditionTest, ::testing::ValuesIn(Editions),
                         [](const ::testing::TestParamInfo<GameEdition>& info) {
                             return std::string(info.param.packageIdSetting);
                         });

TEST(KnownEdition, IsNoneForNamesOfNoEdition) {
    EXPECT_EQ(EditionNamed(""), std::nullopt);
    EXPECT_EQ(EditionNamed("mydata.wad"), std::nullopt);
    EXPECT_EQ(FindEdition(Edition::NonStandard), nullptr);
}

// The two editions of the game that Kuzo was made for, by the names that the game gives their
// WADs, and the sizes of a game's WAD.
TEST(Editions, AreTheGamesFullPromoAndFreeEditions) {
    EXPECT_EQ(EditionNamed("data_Android.wad"), Edition::FullPromo);
    EXPECT_EQ(EditionNamed("DATA_ANDROID_FREE.WAD"), Edition::Free);
    EXPECT_EQ(FullEditionObbName(),
              std::string("main.___.") + FindEdition(Edition::FullPromo)->packageId + ".obb");
    EXPECT_EQ(FreeEditionObbName(),
              std::string("main.___.") + FindEdition(Edition::Free)->packageId + ".obb");
    for (const Edition edition : {Edition::FullPromo, Edition::Free}) {
        EXPECT_EQ(JudgeWadSize(*FindEdition(edition), 64'999'999), WadSize::Smaller);
        EXPECT_EQ(JudgeWadSize(*FindEdition(edition), 65'000'000), WadSize::Expected);
        EXPECT_EQ(JudgeWadSize(*FindEdition(edition), 1'000'000'000), WadSize::Expected);
        EXPECT_EQ(JudgeWadSize(*FindEdition(edition), 1'000'000'001), WadSize::Bigger);
    }
}

} // namespace
} // namespace kuzo
