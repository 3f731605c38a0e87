// kuzo-cli --quiet: what needs the user (warnings, questions, failures) and each file's last line,
// none of the progress or the values that a conversion logs along its way.
#include "formats/Edition.h"
#include "tests/cli/InProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

namespace kuzo::cli {
namespace {

using test::TempDir;

// A row is one complete run: prepare fills a fresh folder, args go to kuzo-cli there, and status,
// out and err are each compared whole. Since the text must be equal and not merely contained, one
// progress line that slips through fails a row just as a lost warning does.
struct QuietCase {
    const char* name;
    // Called before the test changes into the folder, so it has to build its paths with dir.Path;
    // a bare name would land in the folder the tests were started from.
    std::function<void(const TempDir&)> prepare; // the files in the current folder
    // Starts at the command, and names files relative to the prepared folder, which is why the
    // expected messages can quote bare names such as 'missing.obb'.
    std::vector<std::string> args;
    ExitStatus status;
    std::string out;
    // Questions and failure reports are expected here, while warnings and the closing line belong
    // to out. In DeclinedOverwrite the box is in err and "File already exist..." in out.
    std::string err;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QuietCase; without it a failing row would be printed as raw bytes.
void PrintTo(const QuietCase& c, std::ostream* os) {
    *os << c.name;
}

class CliQuiet : public ::testing::TestWithParam<QuietCase> {};

TEST_P(CliQuiet, ShowsOnlyWhatNeedsTheUser) {
    const QuietCase& c = GetParam();
    TempDir dir;
    c.prepare(dir);
    // The current folder belongs to the whole process, so it is kept here to be put back;
    // otherwise the next test would start in this row's folder.
    const std::string original = test::CurrentDir();
    // A failed ASSERT leaves the test, so the command never runs with its relative names against
    // some other folder.
    ASSERT_TRUE(test::ChangeDir(dir.Dir()));
    const Outcome run = RunWithoutTerminal(c.args);
    // Goes back before anything is compared and before dir goes out of scope, so a mismatch below
    // cannot leave the process in the temporary folder.
    ASSERT_TRUE(test::ChangeDir(original));
    // These are EXPECTs so that a wrong status still shows the text of both streams, which usually
    // tells why.
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

// A row names just the fields it changes, in the order ObbFields declares them, as designated
// initializers require. An obb whose name is not set extracts to DATA_ANDROID.WAD, the name that
// several rows occupy beforehand.
void WriteObb(const TempDir& dir, const std::string& name, const test::ObbFields& fields) {
    test::WriteFile(dir.Path(name), test::MakeObb(fields));
}

// Two chunks: the copy logs how much is left after the first.
const test::Bytes TwoChunks = test::WadBytes(10'000'003);

const std::string OverwriteBox = "Overwrite\nDATA_ANDROID.WAD\n\nFile already exist, overwrite?\n"
                                 "kuzo-cli: standard input is not a terminal, so the answer is No "
                                 "(--overwrite or --no-overwrite answers this question)\n";
// Cancel is the choice that keeps the name, not one that gives up the build: the row that expects
// this box still ends as Completed, with "DO NOT USE IN GAME!" in its output.
const std::string EditionBox =
    "Set WAD file name\n"
    "WAD file name doesn't match known versions of Tarnwhistle for Android.\n"
    "To use with game, plese select option which match version which you want to use.\n"
    "\n"
    "Set for FULL / PROMO version? [yes]\n"
    "Set for FREE version [no]\n"
    "Keep non standard (DO NOT USE IN GAME!) [cancel]\n"
    "kuzo-cli: standard input is not a terminal, so the answer is Cancel "
    "(--edition=full|free|keep answers this question)\n";

// The status depends on the command as well as on the warnings: an extraction or build that warns
// is Completed, but a check that finds such warnings is Stopped. A file that would merely be asked
// about before an extraction leaves the check Completed.
INSTANTIATE_TEST_SUITE_P(
    Runs, CliQuiet,
    ::testing::Values(
        QuietCase{"ExtractionShowsItsEnd",
                  [](const TempDir& dir) { WriteObb(dir, "game.obb", {.payload = TwoChunks}); },
                  {"extract", "--quiet", "game.obb"},
                  ExitStatus::Completed,
                  "End\n",
                  ""},
        QuietCase{"ExtractionWarnsOfTheHeaderTheNameAndTheData",
                  [](const TempDir& dir) {
                      // Four defects in one obb, each with its own warning: ':' is character 58,
                      // the 10 trailing bytes follow the data block, the end marker is 0, and the
                      // pattern payload has no WAD header. They are expected in that order, and
                      // the run still reaches End.
                      WriteObb(dir, "game.obb",
                               {.name = "a:b.WAD",
                                .endMarker = 0,
                                .payload = test::PatternBytes(64),
                                .trailing = test::PatternBytes(10)});
                  },
                  {"extract", "-q", "game.obb"},
                  ExitStatus::Completed,
                  "Non allowed character (58) in file name\n"
                  "Replaced with underscore...\n"
                  "Warning: There is data after data block, will be lost\n"
                  "Warning: unexpected value at end of header\n"
                  "WAD HEADER NOT DETECTED!\n"
                  "End\n",
                  ""},
        QuietCase{
            "ExtractionOfTooLittleData",
            [](const TempDir& dir) { WriteObb(dir, "game.obb", {.payload = test::WadBytes(31)}); },
            {"extract", "-q", "game.obb"},
            ExitStatus::Completed,
            "Data is too short to be WAD\nEnd\n",
            ""},
        QuietCase{
            "BuildOfAKnownEdition",
            [](const TempDir& dir) { test::WriteFile(dir.Path("DATA_ANDROID.WAD"), TwoChunks); },
            {"build", "-q", "DATA_ANDROID.WAD"},
            ExitStatus::Completed,
            "Rename the file to match your version!\n"
            "WARNING: WAD file size smaller than expected\n"
            "On the device it goes into Android/obb/" +
                std::string(FindEdition(Edition::FullPromo)->packageId) +
                "/\n"
                "End\n",
            ""},
        QuietCase{"BuildOfNoWad",
                  [](const TempDir& dir) {
                      // This name is no known edition either, yet err stays empty: content that is
                      // no WAD settles the matter without the question. The next row puts WAD
                      // bytes under an unknown name and does get the box.
                      test::WriteFile(dir.Path("notes.wad"), test::PatternBytes(64));
                  },
                  {"build", "-q", "notes.wad"},
                  ExitStatus::Completed,
                  "WAD HEADER NOT DETECTED!\n"
                  "Non WAD\n"
                  "DO NOT USE IN GAME!\n"
                  "DO NOT USE IN GAME!\n"
                  "End\n",
                  ""},
        QuietCase{
            "BuildAskingForTheEdition",
            [](const TempDir& dir) { test::WriteFile(dir.Path("mydata.wad"), test::WadBytes(64)); },
            {"build", "-q", "mydata.wad"},
            ExitStatus::Completed,
            "Unrecognized WAD file name\n"
            "DO NOT USE IN GAME!\n"
            "DO NOT USE IN GAME!\n"
            "End\n",
            EditionBox},
        QuietCase{"DeclinedOverwrite",
                  [](const TempDir& dir) {
                      WriteObb(dir, "game.obb", {.payload = test::WadBytes(64)});
                      // The file's presence alone raises the question; its content, which is no
                      // WAD, draws no warning.
                      test::WriteFile(dir.Path("DATA_ANDROID.WAD"), "old");
                  },
                  {"extract", "-q", "game.obb"},
                  ExitStatus::Stopped,
                  "File already exist...\nExiting...\n",
                  OverwriteBox},
        // The reason of each stop stays: what stood in the way, what was wrong.
        QuietCase{"DeclinedByTheOption",
                  [](const TempDir& dir) {
                      // The same folder as in DeclinedOverwrite, so the option makes the whole
                      // difference: status and out are equal, but no box is shown.
                      WriteObb(dir, "game.obb", {.payload = test::WadBytes(64)});
                      test::WriteFile(dir.Path("DATA_ANDROID.WAD"), "old");
                  },
                  {"extract", "-q", "--no-overwrite", "game.obb"},
                  ExitStatus::Stopped,
                  "File already exist...\nExiting...\n",
                  ""},
        QuietCase{"StoppedAtTheEntryCount",
                  [](const TempDir& dir) {
                      // The count is a value read from the header, yet it stays under --quiet
                      // because it explains the stop. No End follows, as nothing was converted.
                      WriteObb(dir, "game.obb", {.entryCount = 2, .payload = test::WadBytes(64)});
                  },
                  {"extract", "-q", "game.obb"},
                  ExitStatus::Stopped,
                  "(probably) Entry count: 2 (only one is supported)\n"
                  "Archive is not supported\n"
                  "If you are sure it's Tarnwhistle Android obb archive,\n"
                  "please report on BXQ Board. Exiting...\n",
                  ""},
        QuietCase{"MissingFile",
                  [](const TempDir&) {},
                  {"extract", "-q", "missing.obb"},
                  ExitStatus::Stopped,
                  "File not found. Exiting...\n",
                  "kuzo-cli: 'missing.obb': " + test::MissingFile.text + "\n"},
        // The report is the end of a failed conversion; the line before it was no end.
        QuietCase{"FailureShowsItsReportAlone",
                  [](const TempDir& dir) {
                      WriteObb(dir, "game.obb", {.payload = test::WadBytes(64)});
                      // A folder at the output's name is not offered for overwriting: err starts
                      // straight with the report. Its number and text come from
                      // test::FolderInTheWay, since systems differ in both.
                      test::MakeFolder(dir.Path("DATA_ANDROID.WAD"));
                  },
                  {"extract", "-q", "game.obb"},
                  ExitStatus::FailureReported,
                  "",
                  "Something went wrong!\nError #" + std::to_string(test::FolderInTheWay.number) +
                      " on Kuzo\ncannot open 'DATA_ANDROID.WAD' for writing: " +
                      test::FolderInTheWay.text + "\n"},
        QuietCase{"CheckShowsItsVerdict",
                  [](const TempDir& dir) {
                      // The plain case for the checks of an obb below, which keep this payload and
                      // change one thing each: the stored name, a file already at the output's
                      // name, or the stated data length.
                      WriteObb(dir, "game.obb", {.payload = test::WadBytes(4096)});
                  },
                  {"check", "-q", "game.obb"},
                  ExitStatus::Completed,
                  "Check: extracts without a warning\n",
                  ""},
        QuietCase{"CheckOfACleanedName",
                  [](const TempDir& dir) {
                      // The verdict gives the name after cleaning, 'a:b.WAD' having become
                      // 'a_b.WAD', so the user learns which file an extraction would write.
                      WriteObb(dir, "game.obb",
                               {.name = "a:b.WAD", .payload = test::WadBytes(4096)});
                  },
                  {"check", "-q", "game.obb"},
                  ExitStatus::Stopped,
                  "Non allowed character (58) in file name\n"
                  "Replaced with underscore...\n"
                  "Check: extracts as 'a_b.WAD' with warnings\n",
                  ""},
        QuietCase{"CheckOfAnObbWhoseWadIsThere",
                  [](const TempDir& dir) {
                      // A check foretells the question in its verdict instead of asking it, hence
                      // the empty err although the WAD is there.
                      WriteObb(dir, "game.obb", {.payload = test::WadBytes(4096)});
                      test::WriteFile(dir.Path("DATA_ANDROID.WAD"), "old");
                  },
                  {"check", "-q", "game.obb"},
                  ExitStatus::Completed,
                  "Check: would ask to replace 'DATA_ANDROID.WAD', then extract without a "
                  "warning\n",
                  ""},
        QuietCase{"CheckShowsWhyItWarns",
                  [](const TempDir& dir) {
                      // The edition question is likewise only announced, and that line stays under
                      // --quiet as the reason for the verdict after it.
                      test::WriteFile(dir.Path("small.wad"), test::WadBytes(4096));
                  },
                  {"check", "-q", "small.wad"},
                  ExitStatus::Stopped,
                  "Check: a build asks for the edition of this name\n"
                  "Check: builds with warnings\n",
                  ""},
        QuietCase{"SeveralFilesAreNamed",
                  [](const TempDir& dir) {
                      // With two files each section gets a "==" line, which the rows with a single
                      // file lack. Sections follow the order of args, and one bad file makes the
                      // whole run Stopped even though the first passed.
                      WriteObb(dir, "game.obb", {.payload = test::WadBytes(4096)});
                      // The header claims 5000 bytes where the payload has 4096, so 904 are
                      // lacking and the size check fails. "Data len: 5000" is shown because it is
                      // part of the reason.
                      WriteObb(dir, "cut.obb",
                               {.dataLenOverride = 5000, .payload = test::WadBytes(4096)});
                  },
                  {"check", "-q", "game.obb", "cut.obb"},
                  ExitStatus::Stopped,
                  "== game.obb\n"
                  "Check: extracts without a warning\n"
                  "== cut.obb\n"
                  "Data len: 5000\n"
                  "Data size exceeded file size. Exiting...\n"
                  "Check: would not extract\n",
                  ""}),
    test::RowName());

} // namespace
} // namespace kuzo::cli
