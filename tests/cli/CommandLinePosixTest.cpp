// The FILE argument made absolute as POSIX spells paths; PathsWin32Test has the Windows cases.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

namespace kuzo::cli {
namespace {

TEST(CliSourcePath, IsFileMadeAbsoluteWithoutResolvingIt) {
    EXPECT_EQ(AbsoluteSourcePath("game.obb", "/home/a"), "/home/a/game.obb");
    EXPECT_EQ(AbsoluteSourcePath("../b/./game.obb", "/home/a"), "/home/a/../b/./game.obb");
    EXPECT_EQ(AbsoluteSourcePath("/data/game.obb", "/home/a"), "/data/game.obb");
    EXPECT_EQ(AbsoluteSourcePath("game.obb", "/"), "/game.obb");
}

} // namespace
} // namespace kuzo::cli
