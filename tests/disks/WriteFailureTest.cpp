// A disk whose writes fail once the obb and the old files are on it, as a card that wears out: the
// failure is reported with its number and path, nothing says "End", and after the disk is mounted
// again the old WAD is whole and nothing new is there. A WAD of less than 2 MiB is sent to the
// disk by its sync alone, which must then report the failure.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/disks/Disk.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo {
namespace {

using test::Disk;
using test::DiskKind;

const std::string WadName = FullWadName;

struct FailureRow {
    const char* name;
    bool oldWad; // an old WAD stands under the name and is replaced with --overwrite
    std::size_t wadBytes = 24'000'000;
};

void PrintTo(const FailureRow& row, std::ostream* os) {
    *os << row.name;
}

class WriteFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(WriteFailure, IsReportedAndTheDiskKeepsWhatItHeld) {
    Disk disk(DiskKind::FailingWrites);
    KUZO_SKIP_UNLESS_MOUNTED_DISK(disk);
    test::WriteFile(disk.Path("game.obb"), test::ObbHolding(test::WadBytes(GetParam().wadBytes)));
    std::vector<std::string> before = {"game.obb", "lost+found"};
    if (GetParam().oldWad) {
        test::WriteFile(disk.Path(WadName), std::string("old WAD"));
        before = {WadName, "game.obb", "lost+found"};
    }
    ::sync();
    disk.FailWrites(true);

    const test::CliResult result =
        test::RunCli({.args = {"extract", "--overwrite", "game.obb"}, .workingDir = disk.Dir()});

    EXPECT_EQ(result.status, 3);
    EXPECT_NE(result.err.find("\ncannot write '" + WadName + "': Input/output error"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(test::NotEnded(result.out));
    disk.FailWrites(false);
    disk.Remount();
    ASSERT_TRUE(disk.Mounted()) << disk.Why();
    EXPECT_EQ(test::Listing(disk.Dir()), before);
    if (GetParam().oldWad) {
        EXPECT_EQ(test::ReadText(disk.Path(WadName)), "old WAD");
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFailure,
                         ::testing::Values(FailureRow{"ANewWad", false},
                                           FailureRow{"AReplacedWad", true},
                                           FailureRow{"ASmallWad", false, 1 << 20}),
                         test::RowName());

} // namespace
} // namespace kuzo
