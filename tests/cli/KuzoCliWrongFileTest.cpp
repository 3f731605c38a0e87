// kuzo-cli given a file of another kind than its command converts: after the lines that stopped
// it, one that says what the file is and what to do; something that is no file is named for what
// it is, and only a missing name is "not found".
#include "tests/cli/InProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace kuzo::cli {
namespace {

using test::TempDir;

// One row: a command line, what to put at the name it ends with, and the exact text expected on
// each stream. `make` is given that same name, so the file made is the file asked for.
struct WrongFileCase {
    const char* name;
    std::vector<std::string> args; // FILE last, in the current folder
    std::function<void(const TempDir&, const std::string&)> make; // makes FILE
    std::string out;
    std::string err;
    // Stands last with an empty default, so a row names it only where some systems cannot make its
    // file; such a case is then skipped, not failed.
    std::optional<test::Capability> needs{};
};
void PrintTo(const WrongFileCase& c, std::ostream* os) {
    *os << c.name;
}

class CliWrongFile : public ::testing::TestWithParam<WrongFileCase> {};

// The name in the arguments is relative, so the test moves the process into the folder for the
// run. The status expected is Stopped whatever the file is: what sort of file it was is told by
// the text alone.
TEST_P(CliWrongFile, SaysWhatTheFileIsAndStops) {
    const WrongFileCase& c = GetParam();
    if (c.needs) {
        // An empty text means that the system has what the row needs; otherwise it is the reason
        // shown with the skip.
        if (const std::string why = test::Lacking(*c.needs); !why.empty()) {
            GTEST_SKIP() << why;
        }
    }
    TempDir dir;
    c.make(dir, c.args.back());
    const std::string original = test::CurrentDir();
    ASSERT_TRUE(test::ChangeDir(dir.Dir()));
    const Outcome run = RunWithoutTerminal(c.args);
    // The current folder belongs to the whole process: without this step the tests that follow
    // would start inside this case's temporary folder.
    ASSERT_TRUE(test::ChangeDir(original));
    EXPECT_EQ(run.status, ExitStatus::Stopped);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

// Takes the bytes first, unlike the makers below, so a row wraps it in a lambda that supplies
// them.
void Write(const test::Bytes& bytes, const TempDir& dir, const std::string& name) {
    test::WriteFile(dir.Path(name), bytes);
}

// The first four bytes decide the `Leading` number of the row: 'P', 'K', 3, 4 with the lowest byte
// first give 80 + 75 * 256 + 3 * 65536 + 4 * 16777216 = 67324752. The length must stay at least
// four for the copy to fit.
test::Bytes Zip() {
    test::Bytes zip = test::PatternBytes(200);
    const test::Bytes mark{'P', 'K', 3, 4};
    std::copy(mark.begin(), mark.end(), zip.begin());
    return zip;
}

void MakeFolder(const TempDir& dir, const std::string& name) {
    test::MakeFolder(dir.Path(name));
}

// An ordinary open of a pipe for reading waits for a writer, and none comes here: a program that
// opened FILE that way before asking what it is would hang.
void MakeFifo(const TempDir& dir, const std::string& name) {
    test::MakeFifo(dir.Path(name));
}

// A real function, since calling an empty std::function throws std::bad_function_call.
void MakeNothing(const TempDir&, const std::string&) {}

const std::string Unexpected = "Unexpected header. Exiting...\n";

// Files with the wrong first bytes are explained on standard output alone; a folder, a pipe or a
// missing name is reported on both streams, as a log line and as a `kuzo-cli:` line.
INSTANTIATE_TEST_SUITE_P(
    Files, CliWrongFile,
    ::testing::Values(
        WrongFileCase{"AWadToExtract",
                      {"extract", "DATA_ANDROID.WAD"},
                      [](const TempDir& dir, const std::string& name) {
                          Write(test::WadBytes(4096), dir, name);
                      },
                      "Leading: 33690164\n" + Unexpected +
                          "'DATA_ANDROID.WAD' is a WAD: use kuzo-cli build to build an obb from "
                          "it\n",
                      ""},
        // Quiet keeps the reason of the stop, and what the file is.
        WrongFileCase{"AWadToExtractQuietly",
                      {"extract", "-q", "mod.wad"},
                      [](const TempDir& dir, const std::string& name) {
                          Write(test::WadBytes(4096), dir, name);
                      },
                      "Leading: 33690164\n" + Unexpected +
                          "'mod.wad' is a WAD: use kuzo-cli build to build an obb from it\n",
                      ""},
        WrongFileCase{"AnAndroidPackage",
                      {"extract", "game.apk"},
                      [](const TempDir& dir, const std::string& name) { Write(Zip(), dir, name); },
                      "Leading: 67324752\n" + Unexpected +
                          "'game.apk' is an Android package or zip archive, not an obb\n",
                      ""},
        WrongFileCase{"AnObbOfAndroidsObbTools",
                      {"extract", "main.5.com.example.game.obb"},
                      [](const TempDir& dir, const std::string& name) {
                          // The package and the version come back in the expected text, so change
                          // both together.
                          Write(test::AndroidObbImage("com.example.game", 5), dir, name);
                      },
                      "Leading: 1838169323\n" + Unexpected +
                          "'main.5.com.example.game.obb' is an obb that other tools made (a FAT "
                          "image for com.example.game, version 5), not one that holds a WAD\n",
                      ""},
        WrongFileCase{"AFolderToExtract",
                      {"extract", "x.obb"},
                      MakeFolder,
                      "'x.obb' is a folder, not a file\n",
                      "kuzo-cli: 'x.obb': a folder, not a file\n"},
        WrongFileCase{"AFolderToBuild",
                      {"build", "x.wad"},
                      MakeFolder,
                      "'x.wad' is a folder, not a file\n",
                      "kuzo-cli: 'x.wad': a folder, not a file\n"},
        WrongFileCase{"AFifoToExtract",
                      {"extract", "x.obb"},
                      MakeFifo,
                      "'x.obb' is a named pipe, not a file\n",
                      "kuzo-cli: 'x.obb': a named pipe, not a file\n",
                      test::Capability::Fifos},
        WrongFileCase{"AFifoToBuild",
                      {"build", "x.wad"},
                      MakeFifo,
                      "'x.wad' is a named pipe, not a file\n",
                      "kuzo-cli: 'x.wad': a named pipe, not a file\n",
                      test::Capability::Fifos},
        WrongFileCase{"NothingToExtract",
                      {"extract", "x.obb"},
                      MakeNothing,
                      "File not found. Exiting...\n",
                      "kuzo-cli: 'x.obb': " + test::MissingFile.text + "\n"},
        WrongFileCase{"NothingToBuild",
                      {"build", "x.wad"},
                      MakeNothing,
                      "File not found!\n",
                      "kuzo-cli: 'x.wad': " + test::MissingFile.text + "\n"}),
    test::RowName());

} // namespace
} // namespace kuzo::cli
