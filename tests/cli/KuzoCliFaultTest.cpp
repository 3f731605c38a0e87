// kuzo-cli disturbed as a user's machine would do it: a closed pipe, two runs at once, names that
// try to steer the terminal. Every case leaves the old file whole and nothing half-written in the
// folder.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <gtest/gtest.h>
#include <thread>

namespace kuzo {
namespace {

using test::Bytes;
using test::CliResult;

const std::string WadName = FullWadName;

// `kuzo-cli extract big.obb | head -2`: the log cannot be written, but the conversion finishes
// and its files are whole; a note on standard error says what was lost.
TEST(CliBrokenPipe, TheConversionFinishesAndSaysTheLogWasLost) {
    test::TempDir dir;
    const Bytes wad = test::WadBytes(25'000'000);
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(wad));

    const CliResult result =
        test::RunCli({.args = {"extract", dir.Path("game.obb")}, .stdoutBroken = true});

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "kuzo-cli: the output could not be written to standard output\n");
    EXPECT_EQ(test::ReadFile(dir.Path(WadName)), wad);
    EXPECT_TRUE(test::Exists(dir.Path(WadName + ".pack.bat")));
}

// Two obbs that store the same name, extracted at once: one run takes the name, the other finds
// it taken and, with nobody to ask, keeps it. The WAD is one payload whole, never a mix.
TEST(CliTwoRuns, OfTheSameNameLeaveOneWholeWad) {
    test::TempDir dir;
    const Bytes first = test::WadBytes(30'000'000);
    Bytes second = test::PatternBytes(30'000'000, 99);
    std::copy_n(first.begin(), 6, second.begin());
    test::WriteFile(dir.Path("a.obb"), test::ObbHolding(first));
    test::WriteFile(dir.Path("b.obb"), test::ObbHolding(second));

    CliResult a;
    CliResult b;
    std::thread runA([&] { a = test::RunCli({.args = {"extract", dir.Path("a.obb")}}); });
    std::thread runB([&] { b = test::RunCli({.args = {"extract", dir.Path("b.obb")}}); });
    runA.join();
    runB.join();

    EXPECT_EQ(std::min(a.status, b.status), 0) << a.err << b.err;
    EXPECT_EQ(std::max(a.status, b.status), 1) << a.err << b.err;
    const Bytes wad = test::ReadFile(dir.Path(WadName));
    EXPECT_TRUE(wad == (a.status == 0 ? first : second));
    EXPECT_EQ(test::Listing(dir.Dir()),
              (std::vector<std::string>{WadName, WadName + ".pack.bat", WadName + ".unpack.bat",
                                        "a.obb", "b.obb"}));
}

// A stored name with 8-bit CSI, OSC and ST bytes and a right-to-left override reaches neither
// stream raw: not in the log, not in the question that names it. The override is no part of the
// WAD's name; the log shows it only in the stored name.
TEST(CliHostileName, SendsNoControlToEitherStream) {
    test::TempDir dir;
    const std::string stored = "\x9B"
                               "2J\x9D"
                               "0;x\x9C\xE2\x80\xAE"
                               "daw.WAD";
    const std::string cleaned = "\x9B"
                                "2J\x9D"
                                "0;x\x9C___daw.WAD";
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(test::WadBytes(64), stored));
    test::WriteFile(dir.Path(cleaned), std::string("old"));

    const CliResult result = test::RunCli({.args = {"extract", dir.Path("game.obb")}});

    EXPECT_EQ(result.status, 1);
    const std::string shown = "<U+009B>2J<U+009D>0;x<U+009C>___daw.WAD";
    EXPECT_NE(result.out.find("FName from file: <U+009B>2J<U+009D>0;x<U+009C><U+202E>daw.WAD\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("FName: " + shown + "\n"), std::string::npos) << result.out;
    EXPECT_NE(result.err.find("\n" + shown + "\n"), std::string::npos) << result.err;
    for (const std::string& stream : {result.out, result.err}) {
        for (const std::string raw : {"\x9B", "\x9C", "\x9D", "\xE2\x80\xAE"}) {
            EXPECT_EQ(stream.find(raw), std::string::npos);
        }
    }
    EXPECT_EQ(test::ReadText(dir.Path(cleaned)), "old");
}

} // namespace
} // namespace kuzo
