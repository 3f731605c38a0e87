// Where the open-file dialog first opens on Windows: the program's folder for an unpacked copy, the
// start directory for a program installed under Program Files or the Windows folder, or in a
// folder that the user cannot write into.
#include "ui/FirstFolder.h"

#include "core/WideNames.h"
#include "tests/support/FolderListing.h"
#include "tests/support/Platform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <windows.h>
// shlobj.h needs the types of windows.h before it.
#include <shlobj.h>

namespace kuzo::ui {

namespace {

using kuzo::test::TempDir;

std::string KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        folder = WideToBytes(path);
    }
    ::CoTaskMemFree(path);
    return folder;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

TEST(GuiWin32SystemFolder, InstalledPlacesAreSystemFolders) {
    const std::string programFiles = KnownFolder(FOLDERID_ProgramFiles);
    const std::string windows = KnownFolder(FOLDERID_Windows);
    ASSERT_FALSE(programFiles.empty());
    ASSERT_FALSE(windows.empty());
    EXPECT_TRUE(IsSystemFolder(programFiles + "\\Kuzo"));
    EXPECT_TRUE(IsSystemFolder(Lower(programFiles) + "\\kuzo\\bin"))
        << "names compare as Windows compares them";
    EXPECT_TRUE(IsSystemFolder(windows));
    EXPECT_TRUE(IsSystemFolder(windows + "\\System32\\"));
}

TEST(GuiWin32SystemFolder, AFolderOfTheUsersIsNotAndKeepsNoTraceOfTheTest) {
    const TempDir dir;
    kuzo::test::MakeFolder(dir.Path("Program Files"));
    EXPECT_FALSE(IsSystemFolder(dir.Dir()));
    EXPECT_FALSE(IsSystemFolder(dir.Path("Program Files")));
    EXPECT_EQ(kuzo::test::Listing(dir.Dir()), std::vector<std::string>{"Program Files"});
    EXPECT_EQ(FirstFolder(dir.Path("Program Files"), "C:\\start"), dir.Path("Program Files"));
}

TEST(GuiWin32SystemFolder, AFolderThatCannotBeWrittenIntoIs) {
    const TempDir dir;
    EXPECT_TRUE(IsSystemFolder(dir.Path("missing")));
    const std::string start = dir.Dir();
    EXPECT_EQ(FirstFolder(KnownFolder(FOLDERID_ProgramFiles) + "\\Kuzo", start), start);
}

} // namespace

} // namespace kuzo::ui
