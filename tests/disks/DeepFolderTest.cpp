// kuzo-cli in a working folder whose path is longer than the system's path limit, as cp works
// there: the obb is named relative to it, and the WAD and its scripts land beside it.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/ObbFiles.h"

#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

// The test's process goes down into the deep folder one level at a time, and back up at the end.
class DeepFolder : public ::testing::Test {
protected:
    DeepFolder() : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::chdir(root_.Dir().c_str()), 0);
        const std::string level(200, 'd');
        for (std::size_t depth = 0; depth * (level.size() + 1) <= PATH_MAX + 400; ++depth) {
            EXPECT_EQ(::mkdir(level.c_str(), 0755), 0);
            EXPECT_EQ(::chdir(level.c_str()), 0);
        }
    }
    ~DeepFolder() override {
        ::fchdir(back_);
        ::close(back_);
    }

    test::TempDir root_;
    int back_;
};

TEST_F(DeepFolder, TakesARelativeObbAndWritesBesideIt) {
    test::WriteFile("x.obb", test::ObbHolding(test::WadBytes(5000)));
    std::vector<char> cwd(PATH_MAX * 4);
    ASSERT_NE(::getcwd(cwd.data(), cwd.size()), nullptr);
    ASSERT_GT(std::string(cwd.data()).size(), static_cast<std::size_t>(PATH_MAX));

    const test::CliResult checked = test::RunCli({.args = {"check", "x.obb"}});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    const test::CliResult extracted = test::RunCli({.args = {"extract", "x.obb"}});
    EXPECT_EQ(extracted.status, 0) << extracted.err;
    EXPECT_TRUE(extracted.out.ends_with("Batch files are created\nEnd\n")) << extracted.out;
    EXPECT_EQ(test::ReadFile(FullWadName), test::WadBytes(5000));
    struct stat info {};
    EXPECT_EQ(::stat((std::string(FullWadName) + ".unpack.bat").c_str(), &info), 0);
    EXPECT_EQ(::stat((std::string(FullWadName) + ".pack.bat").c_str(), &info), 0);
}

} // namespace
} // namespace kuzo
