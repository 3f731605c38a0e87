// kuzo-cli's -C: the outputs of extract and build go to the folder named, and check looks there.
#include "core/Paths.h"
#include "formats/Edition.h"
#include "tests/cli/InProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>

namespace kuzo::cli {
namespace {

using test::Listing;
using test::TempDir;

const std::string wadName = "DATA_ANDROID.WAD";

// The modder's round trip between two folders: the obb's folder stays as it was, the WAD and its
// scripts land in the work folder, and the obb built from there lands back beside the first.
TEST(CliOutputDir, TakesARoundTripBetweenTwoFolders) {
    TempDir device;
    TempDir work;
    const std::string obbName = "main.123.com.example.tarnwhistle.obb";
    const test::Bytes obb = test::ObbHolding(test::WadBytes(4096), wadName);
    test::WriteFile(device.Path(obbName), obb);

    const Outcome extracted =
        RunWithoutTerminal({"extract", "-C", work.Dir(), device.Path(obbName)});
    EXPECT_EQ(extracted.status, ExitStatus::Completed) << extracted.err;
    EXPECT_EQ(Listing(device.Dir()), std::vector<std::string>{obbName});
    EXPECT_EQ(Listing(work.Dir()),
              (std::vector<std::string>{wadName, wadName + ".pack.bat", wadName + ".unpack.bat"}));

    test::RemoveFile(device.Path(obbName));
    const Outcome built =
        RunWithoutTerminal({"build", "--version-code=123", "--package=com.example.tarnwhistle",
                            "--output-dir=" + device.Dir(), work.Path(wadName)});
    EXPECT_EQ(built.status, ExitStatus::Completed) << built.err;
    EXPECT_EQ(test::ReadFile(device.Path(obbName)), obb);
    EXPECT_EQ(Listing(work.Dir()).size(), 3u);
}

// check -C looks at the folder named, not at the source's: one that is missing stops it there.
TEST(CliOutputDir, IsTheFolderThatCheckLooksAt) {
    TempDir dir;
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(test::WadBytes(4096), wadName));
    const Outcome here = RunWithoutTerminal({"check", "-C", dir.Dir(), dir.Path("game.obb")});
    EXPECT_EQ(here.status, ExitStatus::Completed) << here.out;

    const Outcome missing =
        RunWithoutTerminal({"check", "-C", dir.Path("missing"), dir.Path("game.obb")});
    EXPECT_EQ(missing.status, ExitStatus::Stopped);
    EXPECT_NE(missing.out.find("Check: cannot open the folder '" + dir.Path("missing")),
              std::string::npos)
        << missing.out;
    EXPECT_EQ(Listing(dir.Dir()), std::vector<std::string>{"game.obb"});
}

// The folder is walked and opened once for the whole call, and every FILE writes into it: a
// neighbour who swaps it for a link to another folder right after the first FILE sends nothing of
// the second there. kuzo-cli looks for a stop signal between two FILEs, and the test swaps the
// folder at that very moment.
TEST(CliOutputDir, TakesEveryFileOfTheCallIntoTheFolderThatItOpenedOnce) {
    KUZO_SKIP_WITHOUT(SymbolicLinks);
    TempDir dir;
    test::WriteFile(dir.Path("a.obb"), test::ObbHolding(test::PatternBytes(64), "A.WAD"));
    test::WriteFile(dir.Path("b.obb"), test::ObbHolding(test::PatternBytes(64), "B.WAD"));
    const std::string out = dir.Path("out");
    const std::string moved = dir.Path("out.moved");
    const std::string elsewhere = dir.Path("elsewhere");
    test::MakeFolder(out);
    test::MakeFolder(elsewhere);
    bool swapped = false;
    const auto swapAfterTheFirstFile = [&] {
        if (!swapped && test::Exists(out + PathSeparator + "A.WAD")) {
            EXPECT_EQ(std::rename(out.c_str(), moved.c_str()), 0);
            test::MakeSymbolicLink(elsewhere, out);
            swapped = true;
        }
        return 0;
    };
    std::istringstream in;

    const Outcome run = RunInProcess({"extract", "-C", out, dir.Path("a.obb"), dir.Path("b.obb")},
                                     in, false, swapAfterTheFirstFile);

    EXPECT_EQ(run.status, ExitStatus::Completed) << run.err;
    EXPECT_TRUE(swapped);
    EXPECT_EQ(Listing(moved), (std::vector<std::string>{"A.WAD", "B.WAD"}));
    EXPECT_TRUE(Listing(elsewhere).empty());
}

struct FoundRow {
    const char* name;
    std::string named; // the folder as -C names it, in the test's folder
    bool link;         // "link" leads to "out"
    bool relative;     // named from the test's folder as the current one
};

void PrintTo(const FoundRow& row, std::ostream* os) {
    *os << row.name;
}

class CheckOfANamedFolder : public ::testing::TestWithParam<FoundRow> {};

// check names the folder that it would write into as the walk found it: a whole path, each link
// on the way replaced by where it leads, whatever the name that -C gave.
TEST_P(CheckOfANamedFolder, SaysWhereItWrites) {
    const FoundRow& row = GetParam();
    if (row.link) {
        KUZO_SKIP_WITHOUT(SymbolicLinks);
    }
    TempDir dir;
    test::MakeFolder(dir.Path("out"));
    if (row.link) {
        test::MakeSymbolicLink(dir.Path("out"), dir.Path("link"));
    }
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(test::WadBytes(4096), wadName));
    const std::string start = test::CurrentDir();
    if (row.relative) {
        ASSERT_TRUE(test::ChangeDir(dir.Dir()));
    }

    const Outcome run = RunWithoutTerminal(
        {"check", "-C", row.relative ? row.named : dir.Path(row.named), dir.Path("game.obb")});

    ASSERT_TRUE(test::ChangeDir(start));
    EXPECT_EQ(run.status, ExitStatus::Completed) << run.out;
    EXPECT_NE(run.out.find("\nCheck: writes into '" + dir.Path("out") + "'\n"), std::string::npos)
        << run.out;
}

INSTANTIATE_TEST_SUITE_P(Names, CheckOfANamedFolder,
                         ::testing::Values(FoundRow{"AWholePath", "out", false, false},
                                           FoundRow{"ARelativeName", "out", false, true},
                                           FoundRow{"ALink", "link", true, false},
                                           FoundRow{"ALinkNamedRelatively", "link", true, true}),
                         test::RowName());

} // namespace
} // namespace kuzo::cli
