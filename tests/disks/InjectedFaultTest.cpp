// kuzo-cli with a fault that strace puts into one chosen system call: a look at the source that
// fails, which is reported with its own reason.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"

#include <gtest/gtest.h>

namespace kuzo {
namespace {

using test::CliResult;
using Names = std::vector<std::string>;

const std::string WadName = FullWadName;

// strace running kuzo-cli with the fault in the call: trace only that call, and fault it.
std::vector<std::string> Under(const std::string& call, const std::string& fault,
                               const std::vector<std::string>& more = {}) {
    std::vector<std::string> strace = {"strace", "-f", "-qq", "-o", "/dev/null"};
    strace.insert(strace.end(), more.begin(), more.end());
    strace.insert(strace.end(), {"-e", "trace=" + call, "-e", "inject=" + call + ":" + fault});
    return strace;
}

#define KUZO_SKIP_WITHOUT_STRACE()                                                                 \
    if (test::RunCli({.args = {"--version"}, .under = {"strace", "-o", "/dev/null"}}).status !=    \
        0) {                                                                                       \
        GTEST_SKIP() << "strace cannot run kuzo-cli (Debian package strace)";                      \
    }

// Every look at the open source fails (the first, by its name, passes): the copy goes through the
// buffer, and the check that the WAD kept its size reports the look's own failure.
TEST(FailedLook, AtTheSourceIsReportedWithItsReason) {
    KUZO_SKIP_WITHOUT_STRACE();
    test::TempDir dir;
    test::WriteFile(dir.Path(WadName), test::WadBytes(30'000));

    const CliResult result =
        test::RunCli({.args = {"build", dir.Path(WadName)},
                      .under = Under("%fstat", "error=EIO:when=2+", {"-P", dir.Path(WadName)})});

    EXPECT_EQ(result.status, 3);
    EXPECT_NE(
        result.err.find("cannot read the size of '" + dir.Path(WadName) + "': Input/output error"),
        std::string::npos)
        << result.err;
    EXPECT_EQ(test::Listing(dir.Dir()), Names{WadName});
}

} // namespace
} // namespace kuzo
