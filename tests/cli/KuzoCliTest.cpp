/*
 * Runs kuzo-cli inside the test process, with no terminal to ask on, and checks the exit status
 * together with what reaches standard output and standard error. One table prepares files in a
 * fresh temporary folder, hands their full paths to the program and compares the last line of the
 * log and the start of the error text. A second table makes the temporary folder current and
 * passes bare names, to see how an unusable source is named. Single tests cover help, version, an
 * output that fails and a current folder that is gone. Tests that change the current folder must
 * put it back before their temporary folder is destroyed, because the whole process shares it.
 */
#include "cli/KuzoCli.h"

#include "KuzoSettings.h"
#include "cli/Usage.h"
#include "formats/Edition.h"
#include "tests/cli/InProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace kuzo::cli {
namespace {

using test::TempDir;

// Expects text that ends in a line feed, as it drops the last character unseen. "Copy\nEnd\n"
// becomes "Copy\nEnd", and what follows the remaining line feed is "End". Empty text gives an
// empty line.
std::string LastLine(std::string out) {
    if (!out.empty()) {
        out.pop_back(); // the line feed that ends the last line
    }
    // With a single line there is no line feed left to find: npos + 1 wraps to 0, and the whole
    // text is returned.
    return out.substr(out.find_last_of('\n') + 1);
}

// An empty payload is replaced by a 64-byte WAD, so a case can change one header field and still
// have valid data. It follows that no case can get an obb without data from here.
void WriteObb(const TempDir& dir, test::ObbFields fields = {}) {
    if (fields.payload.empty()) {
        fields.payload = test::WadBytes(64);
    }
    test::WriteFile(dir.Path("game.obb"), test::MakeObb(fields));
}

// The error text is given by its start because the full paths of the temporary folder, which
// differ from run to run, may follow.
struct EndingCase {
    const char* name;
    // Makes the files and returns the arguments.
    std::function<std::vector<std::string>(const TempDir&)> prepare;
    ExitStatus status;
    std::string lastLine; // of standard output; empty: nothing is written there
    std::string errStart; // empty: nothing is written on standard error
};
// Shows the row's name in a failure message instead of the bytes of the struct.
void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}

class EndingTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EndingTest, GivesTheExitStatus) {
    const EndingCase& c = GetParam();
    TempDir dir;
    // The files are made while the argument is evaluated, so they exist before the program starts.
    // The paths are full, which spares this test a change of the current folder.
    const Outcome run = RunWithoutTerminal(c.prepare(dir));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(LastLine(run.out), c.lastLine) << run.out;
    EXPECT_TRUE(run.err.starts_with(c.errStart)) << run.err;
    // Any text starts with an empty string, so the line above would pass a silent row that wrote
    // an error; this one catches it.
    EXPECT_EQ(run.err.empty(), c.errStart.empty()) << run.err;
}

// The rows reach four statuses: Completed, Stopped, FailureReported and UsageError. A usage error
// writes nothing to standard output, and its message is followed by the usage text.
INSTANTIATE_TEST_SUITE_P(
    CliExitStatus, EndingTest,
    ::testing::Values(
        EndingCase{"ExtractionEnds",
                   [](const TempDir& dir) {
                       WriteObb(dir);
                       return std::vector<std::string>{"extract", dir.Path("game.obb")};
                   },
                   ExitStatus::Completed, "End", ""},
        EndingCase{"BuildEnds",
                   [](const TempDir& dir) {
                       // A name of a known edition, so the build has no question to ask and
                       // standard error stays empty.
                       test::WriteFile(dir.Path("DATA_ANDROID.WAD"), test::WadBytes(64));
                       return std::vector<std::string>{"build", dir.Path("DATA_ANDROID.WAD")};
                   },
                   ExitStatus::Completed, "End", ""},
        EndingCase{"MissingObb",
                   [](const TempDir& dir) {
                       return std::vector<std::string>{"extract", dir.Path("none.obb")};
                   },
                   ExitStatus::Stopped, "File not found. Exiting...", "kuzo-cli: '"},
        EndingCase{"MissingWad",
                   [](const TempDir& dir) {
                       return std::vector<std::string>{"build", dir.Path("none.wad")};
                   },
                   ExitStatus::Stopped, "File not found!", "kuzo-cli: '"},
        EndingCase{"HeaderCheck",
                   [](const TempDir& dir) {
                       test::ObbFields fields;
                       // The other fields keep their defaults, which leaves this one as the sole
                       // cause of the stop.
                       fields.leading = 2;
                       WriteObb(dir, fields);
                       return std::vector<std::string>{"extract", dir.Path("game.obb")};
                   },
                   ExitStatus::Stopped, "Unexpected header. Exiting...", ""},
        EndingCase{
            "OverwriteDeclinedByOption",
            [](const TempDir& dir) {
                // The option answers the question beforehand, so no box is shown and standard
                // error is empty, unlike in the next row, where the same refusal comes from the
                // missing terminal.
                WriteObb(dir);
                test::WriteFile(dir.Path("DATA_ANDROID.WAD"), "old");
                return std::vector<std::string>{"extract", "--no-overwrite", dir.Path("game.obb")};
            },
            ExitStatus::Stopped, "Exiting...", ""},
        EndingCase{"OverwriteDeclinedWithoutTerminal",
                   [](const TempDir& dir) {
                       test::WriteFile(dir.Path("DATA_ANDROID.WAD"), test::WadBytes(64));
                       // This is the name that a build from DATA_ANDROID.WAD writes to, so an old
                       // file here raises the overwrite question.
                       test::WriteFile(dir.Path(FullEditionObbName()), "old");
                       return std::vector<std::string>{"build", dir.Path("DATA_ANDROID.WAD")};
                   },
                   ExitStatus::Stopped, "Exiting...", "Overwrite\n"},
        EndingCase{"FailureReport",
                   [](const TempDir& dir) {
                       WriteObb(dir);
                       // The folder blocks the output only once the conversion has begun, so the
                       // log ends at whatever line came before the failure, with no End.
                       test::MakeFolder(dir.Path("DATA_ANDROID.WAD"));
                       return std::vector<std::string>{"extract", dir.Path("game.obb")};
                   },
                   ExitStatus::FailureReported, "FF FF FF FF",
                   "Something went wrong!\nError #" + std::to_string(test::FolderInTheWay.number) +
                       " on Kuzo\n"},
        EndingCase{"UsageError", [](const TempDir&) { return std::vector<std::string>{"extract"}; },
                   ExitStatus::UsageError, "", "kuzo-cli: no FILE given\n" + UsageText()}),
    test::RowName());

// The log line may stand anywhere in standard output, but the error line must be all of standard
// error.
struct UnusableRow {
    const char* name;
    std::vector<std::string> args; // in the test's folder, the current directory
    bool makeFolder;               // of the name given, in the way of the file
    std::string logLine;
    std::string errLine;
};
void PrintTo(const UnusableRow& row, std::ostream* os) {
    *os << row.name;
}

class CliUnusableSource : public ::testing::TestWithParam<UnusableRow> {};

// The log keeps its line, and standard error names the file as it was given and says why, for a
// script that logs only errors.
TEST_P(CliUnusableSource, IsNamedOnStandardErrorAsGiven) {
    const UnusableRow& row = GetParam();
    TempDir dir;
    const std::string original = test::CurrentDir();
    ASSERT_TRUE(test::ChangeDir(dir.Dir()));
    if (row.makeFolder) {
        // The name is taken from the last argument, so a row that wants a folder must put its FILE
        // last.
        test::MakeFolder(dir.Path(row.args.back()));
    }
    const Outcome run = RunWithoutTerminal(row.args);
    ASSERT_TRUE(test::ChangeDir(original));
    EXPECT_EQ(run.status, ExitStatus::Stopped);
    // The line feed is part of the search, so a longer line that merely begins with the expected
    // words does not match.
    EXPECT_NE(run.out.find(row.logLine + "\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.err, row.errLine + "\n");
}

// Check of a missing obb logs the same line as extract, while build has its own. In the last row
// the bytes E2 80 AE are U+202E in UTF-8; the literal is split after them because a directly
// following "c" would be read as one more hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Sources, CliUnusableSource,
    ::testing::Values(UnusableRow{"MissingObb",
                                  {"extract", "missing.obb"},
                                  false,
                                  "File not found. Exiting...",
                                  "kuzo-cli: 'missing.obb': " + test::MissingFile.text},
                      UnusableRow{"MissingWad",
                                  {"build", "missing.wad"},
                                  false,
                                  "File not found!",
                                  "kuzo-cli: 'missing.wad': " + test::MissingFile.text},
                      UnusableRow{"MissingFileChecked",
                                  {"check", "missing.obb"},
                                  false,
                                  "File not found. Exiting...",
                                  "kuzo-cli: 'missing.obb': " + test::MissingFile.text},
                      UnusableRow{"FolderGiven",
                                  {"extract", "folder.obb"},
                                  true,
                                  "'folder.obb' is a folder, not a file",
                                  "kuzo-cli: 'folder.obb': a folder, not a file"},
                      // A control that could reorder the line reaches the terminal as its tag;
                      // Windows takes the name, as it would not take a control byte.
                      UnusableRow{"NameWithABidiControl",
                                  {"extract", "ab\xE2\x80\xAE"
                                              "c.obb"},
                                  false,
                                  "File not found. Exiting...",
                                  "kuzo-cli: 'ab<U+202E>c.obb': " + test::MissingFile.text}),
    test::RowName());

TEST(CliExitStatus, HelpAndVersionGoToStandardOutput) {
    const Outcome help = RunWithoutTerminal({"-h"});
    EXPECT_EQ(help.status, ExitStatus::Completed);
    EXPECT_EQ(help.out, HelpText());
    EXPECT_EQ(help.err, "");
    const Outcome version = RunWithoutTerminal({"--version"});
    EXPECT_EQ(version.status, ExitStatus::Completed);
    EXPECT_EQ(version.out, std::string("kuzo-cli ") + settings::Version + "\n");
}

TEST(CliExitStatus, AnOutputThatCannotBeWrittenIsNoted) {
    std::istringstream in;
    // A stream without a buffer is bad from the start, so each write to it fails. The status stays
    // Completed, and the note on standard error is the only sign of the loss.
    std::ostream lost(nullptr);
    std::ostringstream err;
    EXPECT_EQ(RunKuzoCli({"--version"}, {in, false, lost, err}), ExitStatus::Completed);
    EXPECT_EQ(err.str(), "kuzo-cli: the output could not be written to standard output\n");
}

// The current folder is where a bare FILE is looked for, also once it is gone; kuzo-cli needs no
// path of it.
TEST(CliExitStatus, AVanishedCurrentDirectoryHoldsNoFile) {
    // Some systems do not let a process's current folder be removed, and there this situation
    // cannot be set up.
    KUZO_SKIP_WITHOUT(RemovableCurrentDir);
    const std::string original = test::CurrentDir();
    // Declared outside the block so that the result outlives the temporary folder.
    Outcome run;
    {
        TempDir gone;
        ASSERT_TRUE(test::ChangeDir(gone.Dir()));
        test::RemoveFolder(gone.Dir());
        run = RunWithoutTerminal({"extract", "game.obb"});
        // Leaves the removed folder before the block ends and before later tests need a current
        // folder that exists.
        ASSERT_TRUE(test::ChangeDir(original));
    }
    EXPECT_EQ(run.status, ExitStatus::Stopped);
    EXPECT_EQ(run.out, "File not found. Exiting...\n");
    EXPECT_EQ(run.err, "kuzo-cli: 'game.obb': " + test::MissingFile.text + "\n");
}

} // namespace
} // namespace kuzo::cli
