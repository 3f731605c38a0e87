// The check's verdict for each kind of source: what would make its conversion warn or stop.
#include "convert/Check.h"

#include "convert/Dispatch.h"
#include "convert/WadToObb.h"
#include "formats/Edition.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/MountedFolder.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/RecordingHost.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

// Each row is one source file and the result that the check must give for it. The file name also
// picks the conversion: the test treats "game.obb" as an extraction and every other name as a
// build, so a new obb row must keep that name.
struct CheckRow {
    const char* name;
    const char* fileName;
    // Writes the source at the path.
    void (*write)(const std::string& path);
    CheckResult expected;
};

// GoogleTest finds this overload through the row's namespace and prints the row's name when a test
// fails. Without it the output would be a dump of the struct's bytes.
void PrintTo(const CheckRow& row, std::ostream* out) {
    *out << row.name;
}

// Fields that a row leaves out keep the defaults of ObbFields, so each row spells out only what
// sets its obb apart. The stored name is one of them: it defaults to DATA_ANDROID.WAD, which the
// verdict of the row TheWadAndAScriptThere relies on.
void WriteObb(const std::string& path, const test::ObbFields& fields) {
    test::WriteFile(path, test::MakeObb(fields));
}

// The row lambdas capture nothing and can still use this, because it lives at namespace scope.
const test::Bytes Wad = test::WadBytes(4096);

class CheckTest : public ::testing::TestWithParam<CheckRow> {};

TEST_P(CheckTest, JudgesTheSourceWithoutWritingAnything) {
    const CheckRow& row = GetParam();
    test::TempDir dir;
    const std::string path = dir.Path(row.fileName);
    row.write(path);
    ConversionState state;
    test::RecordingHost host;
    // The check returns to it at its end: the test's own folder, which outlives the test.
    state.StartDir = test::CurrentDir();
    // The std::string makes this a comparison of characters. Two const char* would be compared by
    // address.
    const ConvMode mode = row.fileName == std::string("game.obb") ? ObbToWadMode : WadToObbMode;

    EXPECT_EQ(RunCheck(state, host, mode, [&] { state.SelectSource(mode, path); }), row.expected);
    // The list must match exactly, so a script, an output or a temporary file left beside the
    // source fails the test too.
    EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{row.fileName});
    const std::vector<bool> busy = host.BusyChanges();
    // A check that never showed the busy pointer passes. Otherwise the last change must have
    // switched it off. The order matters, since back() must not be called on an empty vector.
    EXPECT_TRUE(busy.empty() || !busy.back()) << "the busy pointer stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CheckTest,
    ::testing::Values(
        CheckRow{"SoundObb", "game.obb",
                 [](const std::string& path) { WriteObb(path, {.payload = Wad}); },
                 CheckResult::Clean},
        CheckRow{"ObbWithDataAfterItsBlock", "game.obb",
                 [](const std::string& path) {
                     WriteObb(path, {.payload = Wad, .trailing = test::PatternBytes(10)});
                 },
                 CheckResult::Warnings},
        CheckRow{"ObbWithAnotherEndMarker", "game.obb",
                 [](const std::string& path) { WriteObb(path, {.endMarker = 0, .payload = Wad}); },
                 CheckResult::Warnings},
        CheckRow{
            "ObbHoldingNoWad", "game.obb",
            [](const std::string& path) { WriteObb(path, {.payload = test::PatternBytes(4096)}); },
            CheckResult::Warnings},
        // The extraction warns of each byte that the cleaning replaces.
        CheckRow{
            "ObbOfANameThatIsCleaned", "game.obb",
            [](const std::string& path) { WriteObb(path, {.name = "a?.WAD", .payload = Wad}); },
            CheckResult::Warnings},
        // An extraction would stop before writing: the scripts of such a name cannot be named.
        CheckRow{"ObbWhoseScriptsCannotBeNamed", "game.obb",
                 [](const std::string& path) {
                     // 246 letters and ".WAD" make 250 bytes, which still fit the usual limit of
                     // 255 for a file name. With ".unpack.bat" the name grows to 261 and with
                     // ".pack.bat" to 259, so neither script can be created.
                     WriteObb(path, {.name = std::string(246, 'n') + ".WAD", .payload = Wad});
                 },
                 CheckResult::WouldNotConvert},
        CheckRow{"ObbWithABadFirstField", "game.obb",
                 [](const std::string& path) { WriteObb(path, {.leading = 2, .payload = Wad}); },
                 CheckResult::WouldNotConvert},
        CheckRow{"WadOfTheFullEditionsNameAndSize", "DATA_ANDROID.WAD",
                 [](const std::string& path) { test::MakeSparseFile(path, 100'000'000, Wad); },
                 CheckResult::Clean},
        CheckRow{"WadSmallerThanTheGamesWads", "DATA_ANDROID_FREE.WAD",
                 [](const std::string& path) { test::WriteFile(path, Wad); },
                 CheckResult::Warnings},
        CheckRow{"WadOfAnUnknownName", "mine.wad",
                 [](const std::string& path) { test::MakeSparseFile(path, 100'000'000, Wad); },
                 CheckResult::Warnings},
        CheckRow{"FileThatIsNoWad", "DATA_ANDROID.WAD",
                 [](const std::string& path) { test::WriteFile(path, test::PatternBytes(4096)); },
                 CheckResult::Warnings},
        CheckRow{"EmptyFile", "DATA_ANDROID.WAD",
                 [](const std::string& path) { test::WriteFile(path, test::Bytes()); },
                 CheckResult::Warnings},
        CheckRow{"WadTooBigForAnObb", "DATA_ANDROID.WAD",
                 [](const std::string& path) { test::MakeSparseFile(path, MaxWadSize + 1, Wad); },
                 CheckResult::WouldNotConvert}),
    test::RowName());

// A row with both readOnly and elsewhere set shows which folder counts: the source's disk cannot
// be written, yet nothing may stop the conversion, as its outputs go to the other folder.
struct DestinationRow {
    const char* name;
    ConvMode mode;
    std::int64_t sourceBytes; // of the WAD, alone or inside the obb
    bool readOnly;            // the disk is mounted read-only
    bool elsewhere;           // the outputs go to a folder of another disk
    std::string stopLine;     // the check's line that says what would stop it; empty for none
};

void PrintTo(const DestinationRow& row, std::ostream* out) {
    *out << row.name;
}

class CheckOfTheDestination : public ::testing::TestWithParam<DestinationRow> {};

// The check says what would stop the conversion at the outputs' folder, for both conversions, and
// looks at the folder that the outputs go to.
TEST_P(CheckOfTheDestination, SaysWhatWouldStopTheConversion) {
    const DestinationRow& row = GetParam();
    // 1 << 20 is 1,048,576 bytes. A WAD of 700,000 fits once and leaves at most 348,576, too
    // little for an obb that holds the same WAD again. The rows of 4096 bytes stay far below that.
    test::MountedFolder disk(1 << 20);
    KUZO_SKIP_UNLESS_MOUNTED(disk);
    test::TempDir other;
    const test::Bytes wad = test::WadBytes(static_cast<std::size_t>(row.sourceBytes));
    const std::string path =
        row.mode == ObbToWadMode ? disk.Path("game.obb") : disk.Path("DATA_ANDROID.WAD");
    if (row.mode == ObbToWadMode) {
        WriteObb(path, {.payload = wad});
    } else {
        test::WriteFile(path, wad);
    }
    // This has to follow the writing of the source, which would itself fail on a read-only disk.
    if (row.readOnly) {
        disk.MakeReadOnly();
    }
    ConversionState state;
    state.StartDir = test::CurrentDir();
    state.NameOutputDir(row.elsewhere ? other.Dir() : "");
    test::RecordingHost host;

    const CheckResult result =
        RunCheck(state, host, row.mode, [&] { state.SelectSource(row.mode, path); });

    // This is a copy, because the line about the named folder is taken out of it below.
    std::vector<std::string> log = host.Log();
    // A folder of the user's naming is first said as the walk found it.
    if (row.elsewhere) {
        // Dir() ends with a separator, which the logged folder does not have, so the last
        // character is cut off.
        const std::string folder = other.Dir().substr(0, other.Dir().size() - 1);
        const auto said = std::find(log.begin(), log.end(), "Check: writes into '" + folder + "'");
        // Stops the test here if the line is missing, since erasing end() is undefined.
        ASSERT_NE(said, log.end());
        // The folder's line begins with "Check: " as well. Left in, it could stand just before the
        // verdict and be mistaken for a stop line.
        log.erase(said);
    }
    // The verdict is the last line and a stop line comes right before it. With fewer than two
    // lines the unsigned size() - 2 would wrap around and index far outside the vector.
    ASSERT_GE(log.size(), 2u);
    if (row.stopLine.empty()) {
        // Warnings are accepted here, as these rows are only about whether the destination stops
        // the conversion.
        EXPECT_NE(result, CheckResult::WouldNotConvert);
        EXPECT_FALSE(log[log.size() - 2].starts_with("Check: "));
    } else {
        EXPECT_EQ(result, CheckResult::WouldNotConvert);
        // Only the beginning is compared, because the rest of the line names a folder that differs
        // from run to run. A logged line shorter than stopLine simply compares unequal.
        EXPECT_EQ(log[log.size() - 2].substr(0, row.stopLine.size()), row.stopLine);
    }
    EXPECT_TRUE(test::Listing(other.Dir()).empty());
}

// Ends at the opening quote, just before the part that varies. It is defined above the rows that
// copy it, so it is initialised before them.
const std::string ReadOnlyLine = "Check: cannot write in '";

INSTANTIATE_TEST_SUITE_P(
    Disks, CheckOfTheDestination,
    ::testing::Values(
        DestinationRow{"ObbOnAReadOnlyDisk", ObbToWadMode, 4096, true, false, ReadOnlyLine},
        DestinationRow{"WadOnAReadOnlyDisk", WadToObbMode, 4096, true, false, ReadOnlyLine},
        DestinationRow{"ObbOnAReadOnlyDiskForAnotherFolder", ObbToWadMode, 4096, true, true, ""},
        DestinationRow{"WadTooBigForItsDisk", WadToObbMode, 700'000, false, false,
                       "Check: not enough space in '"}),
    test::RowName());

struct VerdictRow {
    const char* name;
    const char* fileName;
    // Writes the source, and what its folder holds besides.
    void (*write)(const test::TempDir& dir, const std::string& name);
    // Compared with the whole last line of the log, so the wording and the quotes must match
    // exactly.
    std::string verdict;
};

void PrintTo(const VerdictRow& row, std::ostream* out) {
    *out << row.name;
}

class CheckVerdict : public ::testing::TestWithParam<VerdictRow> {};

// The verdict says what the conversion would do besides warn: ask before it replaces a file, and
// write the WAD under another name than the stored one.
TEST_P(CheckVerdict, SaysWhatTheConversionWouldDo) {
    const VerdictRow& row = GetParam();
    test::TempDir dir;
    row.write(dir, row.fileName);
    // Rows may put more than the source into the folder, so the listing is compared with this
    // snapshot instead of with a single name.
    const std::vector<std::string> before = test::Listing(dir.Dir());
    ConversionState state;
    test::RecordingHost host;
    state.StartDir = test::CurrentDir();
    const ConvMode mode = ModeForName(row.fileName);

    // The returned result is ignored, as CheckTest covers it. Only the logged verdict matters
    // here.
    RunCheck(state, host, mode, [&] { state.SelectSource(mode, dir.Path(row.fileName)); });
    ASSERT_FALSE(host.Log().empty());
    EXPECT_EQ(host.Log().back(), row.verdict);
    EXPECT_EQ(test::Listing(dir.Dir()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CheckVerdict,
    ::testing::Values(VerdictRow{"NothingInTheWay", "game.obb",
                                 [](const test::TempDir& dir, const std::string& name) {
                                     WriteObb(dir.Path(name), {.payload = Wad});
                                 },
                                 "Check: extracts without a warning"},
                      VerdictRow{"ACleanedName", "game.obb",
                                 [](const test::TempDir& dir, const std::string& name) {
                                     // The colon is replaced by an underscore, giving 'a_b.WAD',
                                     // and that replacement is what adds "with warnings".
                                     WriteObb(dir.Path(name), {.name = "a:b.WAD", .payload = Wad});
                                 },
                                 "Check: extracts as 'a_b.WAD' with warnings"},
                      VerdictRow{"TheWadAndAScriptThere", "game.obb",
                                 [](const test::TempDir& dir, const std::string& name) {
                                     WriteObb(dir.Path(name), {.payload = Wad});
                                     test::WriteFile(dir.Path("DATA_ANDROID.WAD"),
                                                     std::string("old"));
                                     // These bytes differ from the generated script, so the script
                                     // counts as a file to replace; one with identical bytes would
                                     // be left alone and not asked about. The pack script is
                                     // absent and therefore missing from the question.
                                     test::WriteFile(dir.Path("DATA_ANDROID.WAD.unpack.bat"),
                                                     std::string("mine"));
                                 },
                                 "Check: would ask to replace 'DATA_ANDROID.WAD' and "
                                 "'DATA_ANDROID.WAD.unpack.bat', then extract without a warning"},
                      VerdictRow{"TheObbThere", "DATA_ANDROID.WAD",
                                 [](const test::TempDir& dir, const std::string& name) {
                                     // At 4096 bytes this WAD is smaller than the game's own,
                                     // hence "with warnings" in the verdict.
                                     test::WriteFile(dir.Path(name), Wad);
                                     test::WriteFile(dir.Path(FullEditionObbName()),
                                                     std::string("old"));
                                 },
                                 "Check: would ask to replace '" + FullEditionObbName() +
                                     "', then build with warnings"}),
    test::RowName());

} // namespace
} // namespace kuzo
