// kuzo-cli --verify on a disk that gives back other bytes than it took, as a card that lies about
// its writes: kuzo-faultfs spoils one byte of every read of a file written through it, while its
// mount keeps the written pages in the kernel's cache, so that only a read-back that goes around
// the cache meets the spoiled byte. The conversion fails with a line that names the output and the
// byte, and the folder is as it was: nothing new, the old files whole.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::Disk;
using test::DiskKind;

// Past the first 2 MiB, which the copy sends to the disk while it copies, and inside no header.
constexpr std::uint64_t SpoiledByte = 3'000'123;

struct SpoiledRow {
    const char* name;
    std::vector<std::string> command; // before the options and the file
    std::string source;
    std::string output;
    std::vector<std::string> oldFiles; // under the outputs' names before the conversion
};

void PrintTo(const SpoiledRow& row, std::ostream* os) {
    *os << row.name;
}

const std::string WadName = FullWadName;

const SpoiledRow Rows[] = {
    {"Extraction", {"extract"}, "game.obb", WadName, {}},
    {"ExtractionOverOldOutputs",
     {"extract", "--overwrite"},
     "game.obb",
     WadName,
     {WadName, WadName + ".unpack.bat", WadName + ".pack.bat"}},
    {"Build", {"build"}, WadName, FullEditionObbName(), {}},
    {"BuildOverAnOldObb",
     {"build", "--overwrite"},
     WadName,
     FullEditionObbName(),
     {FullEditionObbName()}},
};

class SpoiledReadBack : public ::testing::TestWithParam<SpoiledRow> {};

TEST_P(SpoiledReadBack, FailsNamingTheFileAndTheByteAndLeavesTheFolderAsItWas) {
    const SpoiledRow& row = GetParam();
    Disk disk(DiskKind::Faulty,
              {.faultOptions = {"--spoil-reads-at=" + std::to_string(SpoiledByte)}});
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    // The source lies on a disk that does not lie, and the outputs go to the one that does.
    test::TempDir sources;
    const test::Bytes wad = test::WadBytes(5'000'000);
    test::WriteFile(sources.Path("game.obb"), test::ObbHolding(wad, WadName));
    test::WriteFile(sources.Path(WadName), wad);
    for (const std::string& old : row.oldFiles) {
        test::WriteFile(disk.Path(old), "old " + old);
    }
    const std::vector<std::string> before = test::Listing(disk.Dir());

    std::vector<std::string> args = row.command;
    args.insert(args.end(), {"--verify", "-C", disk.Dir(), row.source});
    const test::CliResult result = test::RunCli({.args = args, .workingDir = sources.Dir()});

    EXPECT_EQ(result.status, 3) << result.out << result.err;
    EXPECT_NE(result.out.find("Reading back '" + row.output + "' from the disk...\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.err.find("\n'" + disk.Path(row.output) +
                              "' read back from the disk differs from its source at byte " +
                              std::to_string(SpoiledByte) + "\n"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(test::NotEnded(result.out));
    EXPECT_EQ(test::Listing(disk.Dir()), before);
    for (const std::string& old : row.oldFiles) {
        EXPECT_EQ(test::ReadText(disk.Path(old)), "old " + old);
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, SpoiledReadBack, ::testing::ValuesIn(Rows), test::RowName());

} // namespace
} // namespace kuzo
