// kuzo-cli's -C: the outputs of extract and build go to the folder named, and check looks there.
#include "formats/Edition.h"
#include "tests/cli/InProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kuzo::cli
