// Where the open-file dialog first opens: in a copy of the program that the user unpacked, its own
// folder; in an installed program, the folder that it was started in.
#include "ui/FirstFolder.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kuzo::ui {
namespace {

TEST(GuiFirstFolder, IsTheProgramsFolderForACopyOfItsOwn) {
    test::TempDir copy;
    EXPECT_EQ(FirstFolder(copy.Dir(), "/home/user"), copy.Dir());
}

TEST(GuiFirstFolder, IsTheStartFolderForAnInstalledProgram) {
    for (const char* installed : {"/usr/bin", "/usr/local/bin", "/opt/kuzo/bin"}) {
        EXPECT_EQ(FirstFolder(installed, "/home/user/"), "/home/user/") << installed;
    }
}

// A folder that the user may not write into counts as installed, wherever it is.
TEST(GuiFirstFolder, IsTheStartFolderWhenTheProgramsFolderIsReadOnly) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write into any folder";
    }
    test::TempDir copy;
    std::filesystem::permissions(copy.Dir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(FirstFolder(copy.Dir(), "/home/user/"), "/home/user/");
    std::filesystem::permissions(copy.Dir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

} // namespace
} // namespace kuzo::ui
