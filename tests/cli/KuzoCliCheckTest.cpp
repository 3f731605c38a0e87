// kuzo-cli check as a user runs it: the header and signature lines that a conversion would log, a
// verdict of its own, an exit status to script with, and nothing written.
#include "convert/Dispatch.h"
#include "convert/SignatureLines.h"
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::CliResult;
using test::RunCli;

// The lines that an extraction of the obb logs up to its signature line, run in process on a copy,
// as the check must show them.
std::string ExtractionLinesUpToTheSignature(const test::Bytes& obb) {
    test::TempDir twin;
    test::WriteFile(twin.Path("game.obb"), obb);
    ConversionState state;
    test::RecordingHost host;
    // The conversion returns to its start directory at its end: the test's own, which outlives
    // the copy.
    state.StartDir = test::CurrentDir();
    RunConversionClick(state, host, ObbToWadMode, [&] {
        state.SelectSource(ObbToWadMode, twin.Path("game.obb"));
        return true;
    });
    std::string lines;
    for (const std::string& line : host.Log()) {
        lines += line + "\n";
        if (line == SignatureLine(true) || line == SignatureLine(false)) {
            return lines;
        }
    }
    ADD_FAILURE() << "the extraction logged no signature line";
    return lines;
}

class CliCheck : public ::testing::Test {
protected:
    CliResult Check(const std::vector<std::string>& files) {
        std::vector<std::string> args{"check"};
        args.insert(args.end(), files.begin(), files.end());
        const std::vector<std::string> before = test::Listing(dir.Dir());
        CliResult result = RunCli({.args = args, .workingDir = dir.Dir()});
        EXPECT_EQ(test::Listing(dir.Dir()), before) << "a check wrote into the folder";
        return result;
    }

    test::TempDir dir;
};

TEST_F(CliCheck, ASoundObbShowsItsHeaderAndWouldExtractWithoutAWarning) {
    const test::Bytes obb = test::ObbHolding(test::WadBytes(4096));
    test::WriteFile(dir.Path("game.obb"), obb);

    const CliResult result = Check({"game.obb"});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              ExtractionLinesUpToTheSignature(obb) + "Check: extracts without a warning\n");
}

TEST_F(CliCheck, ACutObbWouldNotExtract) {
    const test::Bytes obb = test::ObbHolding(test::WadBytes(4096));
    test::WriteFile(dir.Path("cut.obb"), test::Bytes(obb.begin(), obb.begin() + 2000));

    const CliResult result = Check({"cut.obb"});

    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.out.ends_with("Check: would not extract\n")) << result.out;
}

// A WAD of the full edition's name and of a size that the game's WADs have: the signature line,
// the edition's obb name, no warning. The size itself is sparse, and nothing of it is read.
TEST_F(CliCheck, AWadShowsTheObbNameThatABuildWouldGiveIt) {
    test::MakeSparseFile(dir.Path(FullWadName), 100'000'000, test::WadBytes(64));

    const CliResult result = Check({FullWadName});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "WAD header detected\n"
                          "FULL / PROMO version WAD file name\n" +
                              FullEditionObbName() + "\n" + "Check: builds without a warning\n");
}

// Several files: each under a line that names it, and one warning makes the status 1.
TEST_F(CliCheck, SeveralFilesAreNamedAndAnyWarningFailsTheStatus) {
    const test::Bytes obb = test::ObbHolding(test::WadBytes(4096));
    test::WriteFile(dir.Path("game.obb"), obb);
    test::WriteFile(dir.Path("small.wad"), test::WadBytes(4096));

    const CliResult result = Check({"game.obb", "small.wad"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "== game.obb\n" + ExtractionLinesUpToTheSignature(obb) +
                              "Check: extracts without a warning\n"
                              "== small.wad\n"
                              "WAD header detected\n"
                              "Check: a build asks for the edition of this name\n"
                              "Check: builds with warnings\n");
}

// The status counts every file, the first as much as the last, and a sound file after a bad one
// does not make it 0.
TEST_F(CliCheck, AFileThatWouldNotConvertFailsTheStatusWhereverItStands) {
    const test::Bytes obb = test::ObbHolding(test::WadBytes(4096));
    test::WriteFile(dir.Path("game.obb"), obb);
    test::WriteFile(dir.Path("cut.obb"), test::Bytes(obb.begin(), obb.begin() + 2000));
    test::MakeSparseFile(dir.Path(FullWadName), 100'000'000, test::WadBytes(64));

    EXPECT_EQ(Check({"game.obb", FullWadName}).status, 0);
    EXPECT_EQ(Check({"cut.obb", "game.obb", FullWadName}).status, 1);
    EXPECT_EQ(Check({"game.obb", "cut.obb"}).status, 1);
}

// A file that is not there stops the check as it stops the extraction.
TEST_F(CliCheck, AMissingFileWouldNotExtract) {
    const CliResult result = Check({"absent.obb"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "File not found. Exiting...\nCheck: would not extract\n");
    EXPECT_EQ(result.err, "kuzo-cli: 'absent.obb': " + test::MissingFile.text + "\n");
}

TEST_F(CliCheck, TakesNoAnswers) {
    EXPECT_EQ(Check({"--overwrite", "game.obb"}).status, 2);
}

} // namespace
} // namespace kuzo
