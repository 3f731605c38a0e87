/*
 * Exercises the step that decides, from the name of the selected file and whether it is a WAD,
 * which edition an obb is for, and the report that closes the conversion. SelectEdition reads the
 * selection, version code and package id from the ConversionState, asks the user through the host
 * when a WAD's name is unknown, and returns an EditionChoice with the names to use.
 * ReportEditionEnd later takes such a choice and the WAD's size and logs advice and warnings.
 * Table rows pair inputs with the exact log, and any answer must be queued in the host before the
 * step runs.
 */
#include "convert/EditionStep.h"

#include "core/Text.h"
#include "tests/support/Expectations.h"
#include "tests/support/RecordingHost.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

namespace kuzo {
namespace {

using test::RecordingHost;

const std::string fullObb = FullEditionObbName();
const std::string freeObb = FreeEditionObbName();
// The lookup returns a pointer that is dereferenced at start-up, so the FullPromo edition must
// stay in the table or the test program fails before any test runs.
const std::string fullEditionPackageId = FindEdition(Edition::FullPromo)->packageId;

struct EditionRow {
    const char* name;
    std::string title;
    bool isWad;
    // Left empty, it also states that no question may appear: the test then expects no box at all.
    std::optional<Answer> answer; // the edition question's answer, when it is asked
    Edition edition;
    // The last line must be the obb's name, because the test compares choice.obbName with
    // lines.back().
    std::vector<std::string> lines;
    std::string wadName; // the name that the build stores
    // What the user gave for the obb's name.
    std::optional<std::uint32_t> versionCode{};
    std::string packageId{};
};

void PrintTo(const EditionRow& row, std::ostream* os) {
    *os << row.name;
}

class SelectEditionTest : public ::testing::TestWithParam<EditionRow> {};

// Yes and No change the name that the obb stores, never the selection: the next dialog offers the
// file that the user chose.
TEST_P(SelectEditionTest, ChoosesTheObbNameAndTheStoredNameAndKeepsTheSelection) {
    const EditionRow& row = GetParam();
    RecordingHost host;
    ConversionState state;
    // Nothing here creates this file. The decision rests on the name in the state and on isWad,
    // which the row supplies.
    state.SelectSource(WadToObbMode, "/games/" + row.title);
    state.VersionCode = row.versionCode;
    state.PackageId = row.packageId;
    if (row.answer) {
        host.QueueAnswer(*row.answer);
    }

    const EditionChoice choice = SelectEdition(row.isWad, state, host);

    EXPECT_EQ(choice.edition, row.edition);
    EXPECT_EQ(choice.obbName, row.lines.back());
    // The version is left to fill in only for an obb that the game could read and whose version
    // code is unknown. KnownFree gives true; VersionCodeGiven, with 123, gives false, and so does
    // each non-standard row.
    EXPECT_EQ(choice.versionToFillIn, row.edition != Edition::NonStandard && !row.versionCode);
    EXPECT_EQ(host.Log(), row.lines);
    EXPECT_EQ(host.Boxes().size(), row.answer ? 1u : 0u);
    // After Yes or No this is the edition's own WAD name, so mydata.wad is stored as
    // DATA_ANDROID.WAD or DATA_ANDROID_FREE.WAD. In the other rows it is the selected name with
    // its letter case kept.
    EXPECT_EQ(choice.wadName, row.wadName);
    EXPECT_EQ(state.SourceTitle[WadToObbMode], row.title);
    EXPECT_EQ(state.SourcePath[WadToObbMode], "/games/" + row.title);
    EXPECT_EQ(state.SourceDir[WadToObbMode], "/games/");
}

// The whole name has to match, in any letter case: DATA_ANDROID_FREE.WAD.bak begins like a known
// name and still leads to the question. An obb name for an edition is main, the version code, the
// package id and obb, joined by dots, with ___ in the place of a version code that was not given.
// Version 7 and com.example.tarnwhistle give main.7.com.example.tarnwhistle.obb. Cancel leads to a
// fixed name that ignores both values, and a file that is no WAD gets its own fixed name without a
// question.
INSTANTIATE_TEST_SUITE_P(
    Editions, SelectEditionTest,
    ::testing::Values(EditionRow{"NotAWad",
                                 "DATA_ANDROID.WAD",
                                 false,
                                 {},
                                 Edition::NonStandard,
                                 {"Non WAD", "DO NOT USE IN GAME!", "non_wad_custom_file.obb"},
                                 "DATA_ANDROID.WAD"},
                      EditionRow{"KnownFullAnyCase",
                                 "Data_Android.wad",
                                 true,
                                 {},
                                 Edition::FullPromo,
                                 {"FULL / PROMO version WAD file name", fullObb},
                                 "Data_Android.wad"},
                      EditionRow{"KnownFree",
                                 "data_android_free.WAD",
                                 true,
                                 {},
                                 Edition::Free,
                                 {"FREE version WAD file name", freeObb},
                                 "data_android_free.WAD"},
                      EditionRow{
                          "OtherNameYes",
                          "mydata.wad",
                          true,
                          Answer::Yes,
                          Edition::FullPromo,
                          {"Set to FULL / PROMO...", "FULL / PROMO version WAD file name", fullObb},
                          "DATA_ANDROID.WAD"},
                      EditionRow{"OtherNameNo",
                                 "mydata.wad",
                                 true,
                                 Answer::No,
                                 Edition::Free,
                                 {"Set to FREE...", "FREE version WAD file name", freeObb},
                                 "DATA_ANDROID_FREE.WAD"},
                      EditionRow{"OtherNameCancel",
                                 "DATA_ANDROID_FREE.WAD.bak",
                                 true,
                                 Answer::Cancel,
                                 Edition::NonStandard,
                                 {"Unrecognized WAD file name", "DO NOT USE IN GAME!",
                                  "wad_with_unrecognized_name.obb"},
                                 "DATA_ANDROID_FREE.WAD.bak"},
                      // A box closed without a button reaches the engine as Cancel.
                      EditionRow{"OtherNameClosedBox",
                                 "x",
                                 true,
                                 Answer::Cancel,
                                 Edition::NonStandard,
                                 {"Unrecognized WAD file name", "DO NOT USE IN GAME!",
                                  "wad_with_unrecognized_name.obb"},
                                 "x"},
                      EditionRow{"VersionCodeGiven",
                                 "DATA_ANDROID.WAD",
                                 true,
                                 {},
                                 Edition::FullPromo,
                                 {"FULL / PROMO version WAD file name",
                                  "main.123." + fullEditionPackageId + ".obb"},
                                 "DATA_ANDROID.WAD",
                                 123u},
                      // The package id names the game that reads the obb, the free edition's too.
                      EditionRow{"PackageGivenForTheFreeEdition",
                                 "DATA_ANDROID_FREE.WAD",
                                 true,
                                 {},
                                 Edition::Free,
                                 {"FREE version WAD file name", "main.___.com.example.free.obb"},
                                 "DATA_ANDROID_FREE.WAD",
                                 {},
                                 "com.example.free"},
                      EditionRow{"BothGivenAfterTheQuestion",
                                 "mydata.wad",
                                 true,
                                 Answer::No,
                                 Edition::Free,
                                 {"Set to FREE...", "FREE version WAD file name",
                                  "main.7.com.example.tarnwhistle.obb"},
                                 "DATA_ANDROID_FREE.WAD",
                                 7u,
                                 "com.example.tarnwhistle"},
                      // The game reads no non-standard obb, whatever its name.
                      EditionRow{"NonStandardKeepsItsName",
                                 "mydata.wad",
                                 true,
                                 Answer::Cancel,
                                 Edition::NonStandard,
                                 {"Unrecognized WAD file name", "DO NOT USE IN GAME!",
                                  "wad_with_unrecognized_name.obb"},
                                 "mydata.wad",
                                 123u,
                                 "com.example.tarnwhistle"}),
    test::RowName());

// Each edition of the table: its name in any letter case tells it without a question, and the
// question's button for it, where it has one, stores its name.
class EveryEdition : public ::testing::TestWithParam<GameEdition> {};

// Runs the step twice for an edition, first with its own name and then with a foreign name and the
// answer of its button. Because the editions come from the table itself, a new entry is covered
// without a new row here.
TEST_P(EveryEdition, IsToldByItsNameOrPickedByItsButton) {
    const GameEdition& edition = GetParam();
    const std::string known = std::string(edition.logWord) + " version WAD file name";
    const std::string obbName = DefaultObbName(edition);
    {
        RecordingHost host;
        ConversionState state;
        // Lower case proves that the match ignores case, since the table's spelling is not what
        // the step receives.
        state.SelectSource(WadToObbMode, "/games/" + ToLowerAscii(edition.wadName));
        const EditionChoice choice = SelectEdition(true, state, host);
        EXPECT_EQ(choice.edition, edition.edition);
        EXPECT_EQ(host.Log(), (std::vector<std::string>{known, obbName}));
        EXPECT_TRUE(host.Boxes().empty());
    }
    // An edition without an offer has no button in the question, so only its name can select it
    // and the second half does not apply.
    if (!edition.offer) {
        return;
    }
    // A fresh host and state keep the log and boxes of the first half out of the exact comparisons
    // below.
    RecordingHost host;
    ConversionState state;
    state.SelectSource(WadToObbMode, "/games/mydata.wad");
    host.QueueAnswer(edition.offer->answer);
    const EditionChoice choice = SelectEdition(true, state, host);
    EXPECT_EQ(choice.edition, edition.edition);
    EXPECT_EQ(choice.wadName, edition.wadName);
    EXPECT_EQ(host.Log(), (std::vector<std::string>{
                              "Set to " + std::string(edition.logWord) + "...", known, obbName}));
    ASSERT_EQ(host.Boxes().size(), 1u);
    // The line breaks on both sides make this match a whole line of the question, not a part of a
    // longer one. An offer's line therefore cannot be the first or the last line of the text.
    EXPECT_NE(host.Boxes()[0].text.find(std::string("\r\n") + edition.offer->questionLine + "\r\n"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Table, EveryEdition, ::testing::ValuesIn(Editions),
                         [](const ::testing::TestParamInfo<GameEdition>& info) {
                             // The setting's name becomes part of the test's name, so it must be
                             // unique in the table and hold only letters, digits and underscores,
                             // as googletest demands.
                             return std::string(info.param.packageIdSetting);
                         });

// A package id that slipped past a front end could make the obb's name a path elsewhere.
TEST(SelectEditionPackage, OtherThanAnAndroidPackageIdFails) {
    RecordingHost host;
    ConversionState state;
    state.SelectSource(WadToObbMode, "/games/DATA_ANDROID.WAD");
    state.PackageId = "x/../../y.z";
    // Put into the pattern for obb names, this id would give main.___.x/../../y.z.obb, with
    // separators inside the name. The step must throw instead of returning a choice.
    test::ExpectFailure([&] { SelectEdition(true, state, host); }, EINVAL,
                        "cannot name the obb for 'x/../../y.z': it is not an Android package id");
}

TEST(EditionQuestion, SixLinesYesNoCancelWarningYesFirst) {
    RecordingHost host;
    ConversionState state;
    state.SelectSource(WadToObbMode, "/games/mydata.wad");
    host.QueueAnswer(Answer::Cancel);
    SelectEdition(true, state, host);
    ASSERT_EQ(host.Boxes().size(), 1u);
    // The whole message is compared, so any change to its wording, line breaks, buttons, icon,
    // default button, title or kind must be made here too. The blank third line comes from the
    // doubled line break and counts among the six.
    EXPECT_EQ(host.Boxes()[0],
              (Message{"WAD file name doesn't match known versions of Tarnwhistle for Android.\r\n"
                       "To use with game, plese select option which match version which you want "
                       "to use.\r\n\r\n"
                       "Set for FULL / PROMO version? [yes]\r\n"
                       "Set for FREE version [no]\r\n"
                       "Keep non standard (DO NOT USE IN GAME!) [cancel]",
                       Buttons::YesNoCancel, Icon::Warning, DefaultButton::First,
                       "Set WAD file name", MessageKind::EditionQuestion}));
}

struct EndRow {
    const char* name;
    Edition edition;
    // Sizes need 64 bits here: the largest row, 4,294,967,016, does not fit in a signed 32-bit
    // integer.
    std::int64_t size;
    std::vector<std::string> lines;
    // Rows that leave this out stand for an obb name without a version code, which is what calls
    // for the rename line.
    bool versionToFillIn = true;
};

void PrintTo(const EndRow& row, std::ostream* os) {
    *os << row.name;
}

class EditionEnd : public ::testing::TestWithParam<EndRow> {};

TEST_P(EditionEnd, WarnsOutsideTheExpectedSizes) {
    RecordingHost host;
    ReportEditionEnd({GetParam().edition, "", "", GetParam().versionToFillIn}, GetParam().size,
                     host);
    EXPECT_EQ(host.Log(), GetParam().lines);
}

const std::string rename = "Rename the file to match your version!";
const std::string small = "WARNING: WAD file size smaller than expected";
const std::string big = "WARNING: WAD size much bigger than expected";

// Both limits belong to the accepted range: 65,000,000 and 1,000,000,000 bytes bring no warning,
// while one byte less or more does. The rename advice comes before a size warning, and either can
// appear without the other. A non-standard choice gets its one fixed line at any size, so neither
// 0 nor 4,294,967,016 bytes adds a warning.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EditionEnd,
    ::testing::Values(
        EndRow{"JustBelowTheSmallest", Edition::FullPromo, 64'999'999, {rename, small}},
        EndRow{"TheSmallest", Edition::FullPromo, 65'000'000, {rename}},
        EndRow{"TheBiggest", Edition::Free, 1'000'000'000, {rename}},
        EndRow{"JustAboveTheBiggest", Edition::Free, 1'000'000'001, {rename, big}},
        EndRow{"Empty", Edition::Free, 0, {rename, small}},
        EndRow{"NonStandardEmpty", Edition::NonStandard, 0, {"DO NOT USE IN GAME!"}},
        EndRow{"NonStandardLargest", Edition::NonStandard, 4'294'967'016, {"DO NOT USE IN GAME!"}},
        // A name with the version code needs no rename; its size is still judged.
        EndRow{"VersionGiven", Edition::FullPromo, 100'000'000, {}, false},
        EndRow{"VersionGivenSmall", Edition::Free, 64'999'999, {small}, false}),
    test::RowName());

} // namespace
} // namespace kuzo
