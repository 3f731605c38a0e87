// kuzo-cli as a user runs it: the built program on real files in a temporary folder.
#include "cli/TerminalText.h"
#include "convert/BatchFiles.h"
#include "convert/Dispatch.h"
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::CliResult;
using test::RunCli;

const std::string WadName = FullWadName;
// Two chunks: the copy crosses a chunk boundary and ends with a short chunk.
constexpr std::size_t TwoChunks = 10'000'003;

// What the window's log would hold for the same click, as the terminal must show it.
std::string ExpectedOutput(ConvMode mode, const std::string& path,
                           const std::vector<Answer>& answers = {}) {
    ConversionState state;
    test::RecordingHost host;
    for (const Answer answer : answers) {
        host.QueueAnswer(answer);
    }
    state.StartDir = test::CurrentDir();
    RunConversionClick(state, host, mode, [&] {
        state.SelectSource(mode, path);
        return true;
    });
    std::string out;
    for (const std::string& line : host.Log()) {
        out += cli::ForTerminal(line) + "\n";
    }
    return out;
}

class CliProcess : public ::testing::Test {
protected:
    // An obb holding a WAD under the standard name, in the test's folder.
    std::string WriteObb(const Bytes& payload) {
        test::WriteFile(dir.Path("game.obb"), test::ObbHolding(payload, WadName));
        return dir.Path("game.obb");
    }

    test::TempDir dir;
    test::TempDir twin; // the same conversion in process, for the expected log
};

TEST_F(CliProcess, ExtractsAWholeObbAndShowsItsLog) {
    // The stored name carries an escape sequence: the log shows it, the terminal must not run it.
    const std::string storedName = "DATA\x1B[1m.WAD";
    const std::string cleanName = "DATA_[1m.WAD";
    const Bytes payload = test::WadBytes(TwoChunks);
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(payload, storedName));
    test::WriteFile(twin.Path("game.obb"), test::ObbHolding(payload, storedName));

    const CliResult result = RunCli({.args = {"extract", "game.obb"}, .workingDir = dir.Dir()});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ExpectedOutput(ObbToWadMode, twin.Path("game.obb")));
    EXPECT_NE(result.out.find("FName from file: DATA\xE2\x90\x9B[1m.WAD\n"), std::string::npos);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadFile(dir.Path(cleanName)), payload);
    EXPECT_EQ(test::ReadText(dir.Path(cleanName + ".unpack.bat")), UnpackScript(cleanName));
    EXPECT_EQ(test::ReadText(dir.Path(cleanName + ".pack.bat")), PackScript(cleanName));
}

TEST_F(CliProcess, BuildsAWholeObbForTheEditionGivenAsOption) {
    const Bytes wad = test::WadBytes(TwoChunks);
    test::WriteFile(dir.Path("mydata.wad"), wad);
    test::WriteFile(twin.Path("mydata.wad"), wad);

    const CliResult result = RunCli({.args = {"build", "--edition=free", dir.Path("mydata.wad")}});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ExpectedOutput(WadToObbMode, twin.Path("mydata.wad"), {Answer::No}));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadFile(dir.Path(FreeEditionObbName())), test::ObbHolding(wad, FreeWadName));
    EXPECT_EQ(test::ReadFile(dir.Path("mydata.wad")), wad);
}

// The modder's round trip: the game's obb extracted, its WAD taken elsewhere to be edited and
// built with the game's version code and package id, comes back under the name that the game
// reads, byte for byte, with no rename asked for.
TEST_F(CliProcess, ARoundTripEndsUnderTheGamesNameWithoutARename) {
    const std::string gameObb = "main.123.com.example.tarnwhistle.obb";
    const Bytes obb = test::ObbHolding(test::WadBytes(TwoChunks), WadName);
    test::WriteFile(dir.Path(gameObb), obb);

    const CliResult extraction =
        RunCli({.args = {"extract", "-q", gameObb}, .workingDir = dir.Dir()});
    ASSERT_EQ(std::rename(dir.Path(WadName).c_str(), twin.Path(WadName).c_str()), 0);
    const CliResult build = RunCli({.args = {"build", "--quiet", "--version-code=123",
                                             "--package=com.example.tarnwhistle", WadName},
                                    .workingDir = twin.Dir()});

    EXPECT_EQ(extraction.status, 0) << extraction.err;
    EXPECT_EQ(extraction.out, "End\n");
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.out, "WARNING: WAD file size smaller than expected\n"
                         "On the device it goes into Android/obb/com.example.tarnwhistle/\nEnd\n");
    EXPECT_EQ(build.err, "");
    EXPECT_EQ(test::ReadFile(twin.Path(gameObb)), obb);
}

// On a disk that gives back what it took, the read-back costs nothing but its time: both
// conversions read their outputs back, say so (a quiet terminal only ends), and end with "End".
TEST_F(CliProcess, VerifyReadsTheOutputsBackAndEnds) {
    const Bytes wad = test::WadBytes(TwoChunks);
    const Bytes obb = test::ObbHolding(wad, WadName);
    test::WriteFile(dir.Path("game.obb"), obb);

    const CliResult extraction =
        RunCli({.args = {"extract", "--verify", "game.obb"}, .workingDir = dir.Dir()});
    test::WriteFile(dir.Path(WadName + ".pack.bat"), "edited");
    const CliResult quiet =
        RunCli({.args = {"extract", "-q", "--verify", "--overwrite", "game.obb"},
                .workingDir = dir.Dir()});
    const CliResult build =
        RunCli({.args = {"build", "--verify", "--edition=full", WadName}, .workingDir = dir.Dir()});

    EXPECT_EQ(extraction.status, 0) << extraction.err;
    EXPECT_NE(extraction.out.find("\n3 Bytes left to copy\n"
                                  "Reading back '" +
                                  WadName +
                                  "' from the disk...\n"
                                  "Reading back '" +
                                  WadName +
                                  ".unpack.bat' from the disk...\n"
                                  "Reading back '" +
                                  WadName + ".pack.bat' from the disk...\n" + BatchFilesLine +
                                  "\nEnd\n"),
              std::string::npos)
        << extraction.out;
    EXPECT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "End\n");
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(test::ReadText(dir.Path(WadName + ".pack.bat")), PackScript(WadName));
    EXPECT_EQ(build.status, 0) << build.err;
    EXPECT_NE(build.out.find("\nCopy done\nReading back '" + FullEditionObbName() +
                             "' from the disk...\n"),
              std::string::npos)
        << build.out;
    EXPECT_TRUE(test::Ended(build.out));
    EXPECT_EQ(test::ReadFile(dir.Path(WadName)), wad);
    EXPECT_EQ(test::ReadFile(dir.Path(FullEditionObbName())), obb);
}

TEST_F(CliProcess, ADeclinedOverwriteKeepsTheFile) {
    WriteObb(test::WadBytes(64));
    test::WriteFile(dir.Path(WadName), "old");

    const CliResult result = RunCli({.args = {"extract", "--no-overwrite", dir.Path("game.obb")}});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.ends_with("File already exist...\nExiting...\n")) << result.out;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadText(dir.Path(WadName)), "old");
}

TEST_F(CliProcess, WithoutATerminalTheEditionQuestionKeepsTheNameNonStandard) {
    test::WriteFile(dir.Path("mydata.wad"), test::WadBytes(64));

    const CliResult result = RunCli({.args = {"build", dir.Path("mydata.wad")}});

    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Unrecognized WAD file name\n"), std::string::npos) << result.out;
    EXPECT_TRUE(result.err.starts_with("Set WAD file name\n")) << result.err;
    EXPECT_TRUE(result.err.ends_with("so the answer is Cancel (--edition=full|free|keep answers "
                                     "this question)\n"))
        << result.err;
    EXPECT_TRUE(test::Exists(dir.Path(UnrecognizedWadObbName)));
    EXPECT_FALSE(test::Exists(dir.Path(FullEditionObbName())));
}

// The log keeps the conversion's line; standard error names the file as it was typed, and why.
TEST_F(CliProcess, AMissingFileStopsWithTheConversionsLineAndIsNamedOnStandardError) {
    const CliResult extraction =
        RunCli({.args = {"extract", "missing.obb"}, .workingDir = dir.Dir()});
    EXPECT_EQ(extraction.status, 1);
    EXPECT_EQ(extraction.out, "File not found. Exiting...\n");
    EXPECT_EQ(extraction.err, "kuzo-cli: 'missing.obb': " + test::MissingFile.text + "\n");

    const CliResult build = RunCli({.args = {"build", dir.Path("none.wad")}});
    EXPECT_EQ(build.status, 1);
    EXPECT_EQ(build.out, "File not found!\n");
    EXPECT_EQ(build.err,
              "kuzo-cli: '" + dir.Path("none.wad") + "': " + test::MissingFile.text + "\n");
}

TEST_F(CliProcess, AnUnknownOptionIsNamed) {
    const CliResult result = RunCli({.args = {"--bogus"}});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kuzo-cli: unknown option '--bogus'\nUsage:\n"))
        << result.err;
}

TEST_F(CliProcess, AUsageErrorConvertsNothing) {
    WriteObb(test::WadBytes(64));

    const CliResult result = RunCli({.args = {"extract", "--edition=full", dir.Path("game.obb")}});

    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("kuzo-cli: extract does not take --edition\nUsage:\n"))
        << result.err;
    EXPECT_FALSE(test::Exists(dir.Path(WadName)));
}

TEST_F(CliProcess, AFolderInTheOutputsPlaceIsReportedOnStandardError) {
    WriteObb(test::WadBytes(64));
    test::MakeFolder(dir.Path(WadName));

    const CliResult result = RunCli({.args = {"extract", dir.Path("game.obb")}});

    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(result.out.ends_with("FF FF FF FF\n")) << result.out;
    EXPECT_EQ(result.err, "Something went wrong!\nError #" +
                              std::to_string(test::FolderInTheWay.number) +
                              " on Kuzo\ncannot open '" + dir.Path(WadName) +
                              "' for writing: " + test::FolderInTheWay.text + "\n");
}

// The kernel copies the chunks; a file that cannot grow further midway is reported, and nothing of
// the unfinished obb stays behind.
TEST_F(CliProcess, AFileThatCannotGrowFurtherIsReportedAndLeavesNothing) {
    KUZO_SKIP_WITHOUT(FileSizeLimits);
    const Bytes wad = test::WadBytes(2 * TwoChunks);
    test::WriteFile(dir.Path(WadName), wad);
    constexpr std::int64_t limit = 15'000'000;

    const CliResult result = RunCli({.args = {"build", dir.Path(WadName)}, .fileSizeLimit = limit});

    EXPECT_EQ(result.status, 3);
    EXPECT_TRUE(result.err.starts_with("Something went wrong!\nError #27 on Kuzo\ncannot write '" +
                                       dir.Path(FullEditionObbName()) + "': File too large\n"))
        << result.err;
    EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{WadName});
}

// A caller may start it with standard output closed: the obb could then take descriptor 1 and
// receive the log. A closed standard output is taken as /dev/null instead.
TEST_F(CliProcess, AClosedStandardOutputIsTakenAsDevNull) {
    const Bytes wad = test::WadBytes(64);
    test::WriteFile(dir.Path(WadName), wad);

    const CliResult result = RunCli({.args = {"build", dir.Path(WadName)}, .stdoutClosed = true});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(test::ReadFile(dir.Path(FullEditionObbName())), test::ObbHolding(wad, WadName));
}

struct TypedAnswer {
    const char* name;
    std::string typed;
    int status;
    bool replaced;
};
void PrintTo(const TypedAnswer& c, std::ostream* os) {
    *os << c.name;
}

class OnATerminal : public CliProcess, public ::testing::WithParamInterface<TypedAnswer> {};

TEST_P(OnATerminal, TheOverwriteQuestionIsAsked) {
    KUZO_SKIP_WITHOUT(Terminals);
    const Bytes payload = test::WadBytes(64);
    WriteObb(payload);
    test::WriteFile(dir.Path(WadName), "old");

    const CliResult result = RunCli(
        {.args = {"extract", dir.Path("game.obb")}, .onTerminal = true, .typed = GetParam().typed});

    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.err, "Overwrite\nDATA_ANDROID.WAD\n\nFile already exist, overwrite?\n[y/N] ");
    EXPECT_EQ(test::ReadText(dir.Path(WadName)),
              GetParam().replaced ? std::string(payload.begin(), payload.end()) : "old");
}

INSTANTIATE_TEST_SUITE_P(CliProcess, OnATerminal,
                         ::testing::Values(TypedAnswer{"Yes", "y\n", 0, true},
                                           TypedAnswer{"EnterTakesNo", "\n", 1, false}),
                         test::RowName());

// On a terminal the copy is one line drawn again in place, gone before the next line of the log;
// into a file or a pipe the output is the log's lines, those of the copy's progress among them,
// as the window's log holds them.
TEST_F(CliProcess, ShowsTheCopyInPlaceOnATerminalAndAsLinesElsewhere) {
    KUZO_SKIP_WITHOUT(Terminals);
    // Three chunks, the last a short one; sparse, so that the 25 MB cost nothing.
    test::ObbFields fields;
    fields.payload = test::WadBytes(64);
    fields.dataLenOverride = 25'000'000;
    const Bytes head = test::MakeObb(fields);
    for (const test::TempDir* folder : {&dir, &twin}) {
        test::MakeSparseFile(folder->Path("game.obb"), 40 + 25'000'000, head);
    }
    const std::string lines = ExpectedOutput(ObbToWadMode, twin.Path("game.obb"));
    test::RemoveFile(twin.Path(WadName));
    test::RemoveFile(twin.Path(WadName + ".unpack.bat"));
    test::RemoveFile(twin.Path(WadName + ".pack.bat"));

    const CliResult piped = RunCli({.args = {"extract", twin.Path("game.obb")}});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, lines);
    EXPECT_NE(lines.find("\n15000000 Bytes left to copy\n5000000 Bytes left to copy\n"),
              std::string::npos)
        << lines;

    const CliResult shown =
        RunCli({.args = {"extract", dir.Path("game.obb")}, .outputOnTerminal = true});
    EXPECT_EQ(shown.status, 0) << shown.err;
    const std::string before = "WAD header detected\n";
    const std::string after = "Batch files are created\nEnd\n";
    const std::size_t start = shown.out.find(before);
    const std::size_t end = shown.out.find(after);
    ASSERT_NE(start, std::string::npos) << shown.out;
    ASSERT_NE(end, std::string::npos) << shown.out;
    // What lies between is the progress line alone: drawn at the first chunk, maybe again (how
    // often depends on the time that the copy takes), and erased.
    const std::string progress =
        shown.out.substr(start + before.size(), end - start - before.size());
    EXPECT_TRUE(progress.starts_with("\r 40%  9.5 of 23.8 MiB")) << progress;
    EXPECT_EQ(progress.find('\n'), std::string::npos) << progress;
    const std::size_t erase = progress.rfind('\r', progress.size() - 2);
    ASSERT_NE(erase, std::string::npos);
    EXPECT_EQ(progress.substr(erase), "\r" + std::string(progress.size() - erase - 2, ' ') + "\r");
    EXPECT_GE(progress.size() - erase - 2, std::string(" 40%  9.5 of 23.8 MiB").size());
    // The rest is the log without the lines of the copy's progress.
    std::string withoutProgress = lines;
    for (const char* left : {"15000000 Bytes left to copy\n", "5000000 Bytes left to copy\n"}) {
        withoutProgress.erase(withoutProgress.find(left), std::string(left).size());
    }
    EXPECT_EQ(shown.out.substr(0, start + before.size()) + shown.out.substr(end), withoutProgress);
}

} // namespace
} // namespace kuzo
