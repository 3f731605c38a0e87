// kuzo-cli in a working folder whose path is longer than the system's path limit, as cp works
// there: the obb is named relative to it, and the WAD and its scripts land beside it. And paths of
// exactly PATH_MAX bytes, the first length that the system refuses whole (the limit counts the
// terminating zero): each must be taken apart as a longer one is.
#include "formats/Edition.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"

#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuzo {
namespace {

// The test's process goes down from a folder of its own, one level at a time, into a folder whose
// path has the given length in bytes, and back up at the end.
class DeepFolder {
public:
    explicit DeepFolder(std::size_t pathLength)
        : back_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        std::string path = root_.Dir();
        path.pop_back();
        EXPECT_EQ(::chdir(path.c_str()), 0);
        while (path.size() < pathLength) {
            // Each level adds a separator and a name of at most 200 bytes; the last but one leaves
            // at least two bytes, so that the last has a name.
            const std::size_t left = pathLength - path.size();
            const std::size_t name = left <= 201 ? left - 1 : left == 202 ? 199 : 200;
            const std::string level(name, 'd');
            EXPECT_EQ(::mkdir(level.c_str(), 0755), 0);
            EXPECT_EQ(::chdir(level.c_str()), 0);
            path += "/" + level;
        }
        path_ = path;
    }
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;
    ~DeepFolder() {
        ::fchdir(back_);
        ::close(back_);
    }

    // Without a trailing separator.
    const std::string& Path() const { return path_; }
    const std::string& Root() const { return root_.Dir(); }

private:
    test::TempDir root_;
    int back_;
    std::string path_;
};

std::string WorkingFolder() {
    std::vector<char> cwd(PATH_MAX * 4);
    return ::getcwd(cwd.data(), cwd.size()) != nullptr ? cwd.data() : "";
}

// The WAD and both scripts in the current folder.
void ExpectExtracted(const test::CliResult& extracted, std::size_t wadBytes) {
    ASSERT_EQ(extracted.status, 0) << extracted.out << extracted.err;
    EXPECT_TRUE(extracted.out.ends_with("Batch files are created\nEnd\n")) << extracted.out;
    EXPECT_EQ(test::ReadFile(FullWadName), test::WadBytes(wadBytes));
    struct stat info {};
    EXPECT_EQ(::stat((std::string(FullWadName) + ".unpack.bat").c_str(), &info), 0);
    EXPECT_EQ(::stat((std::string(FullWadName) + ".pack.bat").c_str(), &info), 0);
}

TEST(DeepFolder, TakesARelativeObbAndWritesBesideIt) {
    const DeepFolder deep(PATH_MAX + 400);
    test::WriteFile("x.obb", test::ObbHolding(test::WadBytes(5000)));
    ASSERT_GT(WorkingFolder().size(), static_cast<std::size_t>(PATH_MAX));

    const test::CliResult checked = test::RunCli({.args = {"check", "x.obb"}});
    EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
    ExpectExtracted(test::RunCli({.args = {"extract", "x.obb"}}), 5000);
}

struct PathMaxRow {
    const char* name;
    std::size_t folderLength; // the deep folder's path, without a trailing separator
    bool givenWhole; // the obb is given by its whole path from a short folder, else as "x.obb"
};

void PrintTo(const PathMaxRow& row, std::ostream* os) {
    *os << row.name;
}

class PathOfPathMaxBytes : public ::testing::TestWithParam<PathMaxRow> {};

// The row's path is PATH_MAX bytes long: the folder that kuzo-cli starts in and returns to, the
// obb's path, or the path of the folder that the outputs go to, as it ends with its separator.
TEST_P(PathOfPathMaxBytes, IsTakenApartLikeALongerOne) {
    const PathMaxRow& row = GetParam();
    const DeepFolder deep(row.folderLength);
    ASSERT_EQ(WorkingFolder(), deep.Path());
    test::WriteFile("x.obb", test::ObbHolding(test::WadBytes(5000)));

    const test::CliResult extracted =
        row.givenWhole
            ? test::RunCli({.args = {"extract", deep.Path() + "/x.obb"}, .workingDir = deep.Root()})
            : test::RunCli({.args = {"extract", "x.obb"}});

    ExpectExtracted(extracted, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathOfPathMaxBytes,
    ::testing::Values(PathMaxRow{"StartFolder", PATH_MAX, false},
                      PathMaxRow{"Obb", PATH_MAX - std::string("/x.obb").size(), true},
                      PathMaxRow{"OutputsFolder", PATH_MAX - 1, true}),
    test::RowName());

} // namespace
} // namespace kuzo
