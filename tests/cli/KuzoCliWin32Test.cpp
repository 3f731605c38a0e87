// kuzo-cli.exe as a Windows user runs it: arguments that arrive as UTF-16, the stored names that
// Windows keeps for its devices, what Explorer and the system read from the file, and a run that
// is ended from outside.
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "formats/Edition.h"
#include "formats/ObbLayout.h"
#include "tests/cli/CliProcess.h"
#include "tests/support/FolderListing.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/Platform.h"
#include "tests/support/ProgramFileWin32.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace kuzo {
namespace {

using test::Bytes;
using test::CliResult;

// "Жук\game.obb": the argument reaches kuzo-cli as UTF-16 and the engine as UTF-8, so the log
// names the folder in the same bytes as on Linux.
TEST(CliOnWindows, TakesItsArgumentsAsUtf16) {
    test::TempDir dir;
    const std::string folder = dir.Path("\xD0\x96\xD1\x83\xD0\xBA\\");
    test::MakeFolder(folder);
    const Bytes wad = test::WadBytes(64);
    test::WriteFile(folder + "game.obb", test::ObbHolding(wad, "\xC3\xA9t\xC3\xA9.WAD"));

    const CliResult result = test::RunCli({.args = {"extract", folder + "game.obb"}});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("FName: \xC3\xA9t\xC3\xA9.WAD\n"), std::string::npos) << result.out;
    EXPECT_EQ(test::ReadFile(folder + "\xC3\xA9t\xC3\xA9.WAD"), wad);
}

// A name stored by an older Windows tool in the ANSI code page ("caf\xE9.wad", café in code page
// 1252) lands in a folder whose name is not ASCII: the folder, which Windows gave, and the stored
// name are converted each on its own.
TEST(CliOnWindows, AnAnsiStoredNameExtractsInAFolderOfAnyName) {
    for (const std::string folderName : {"\xC3\x84", "\xD0\x96\xD1\x83\xD0\xBA"}) {
        test::TempDir dir;
        const std::string folder = dir.Path(folderName + "\\");
        test::MakeFolder(folder);
        const Bytes wad = test::WadBytes(64);
        test::WriteFile(folder + "game.obb", test::ObbHolding(wad, "caf\xE9.wad"));

        const CliResult result =
            test::RunCli({.args = {"extract", "game.obb"}, .workingDir = folder});

        EXPECT_EQ(result.status, 0) << folderName << ": " << result.err;
        const std::string extracted = WideToBytes(BytesToWide("caf\xE9.wad"));
        EXPECT_EQ(test::ReadFile(folder + extracted), wad) << folderName;
    }
}

// A file that another program holds open without sharing it cannot be read: it is there, so it is
// no missing file, and opening it is a step that fails, with the system's reason, in both
// directions.
TEST(CliOnWindows, ASourceThatAnotherProgramHoldsFailsAsAStep) {
    test::TempDir dir;
    for (const char* command : {"extract", "build"}) {
        const std::string name =
            std::string("held.") + (command == std::string("extract") ? "obb" : "wad");
        test::WriteFile(dir.Path(name), test::ObbHolding(test::WadBytes(64)));
        const HANDLE held = ::CreateFileW(BytesToWide(dir.Path(name)).c_str(), GENERIC_READ, 0,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);

        const CliResult result = test::RunCli({.args = {command, name}, .workingDir = dir.Dir()});
        ::CloseHandle(held);

        EXPECT_EQ(result.status, 3) << command;
        EXPECT_EQ(result.out, "") << command;
        EXPECT_EQ(result.err,
                  "Something went wrong!\nError #" + std::to_string(ERROR_SHARING_VIOLATION) +
                      " on Kuzo\ncannot open '" + name +
                      "' for reading: " + Win32ErrorText(ERROR_SHARING_VIOLATION) + "\n")
            << command;
    }
}

TEST(CliOnWindows, NeverSendsTheWadToTheNullDevice) {
    test::TempDir dir;
    const Bytes wad = test::WadBytes(64);
    test::WriteFile(dir.Path("game.obb"), test::ObbHolding(wad, "nul.wad"));

    const CliResult result =
        test::RunCli({.args = {"extract", "game.obb"}, .workingDir = dir.Dir()});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("FName: _ul.wad\n"), std::string::npos) << result.out;
    EXPECT_EQ(test::ReadFile(dir.Path("_ul.wad")), wad);
    EXPECT_EQ(test::Listing(dir.Dir()),
              (std::vector<std::string>{"_ul.wad", "_ul.wad.pack.bat", "_ul.wad.unpack.bat",
                                        "game.obb"}));
}

// The file being written is marked for deletion until it takes its name: a process ended from
// outside (the Task Manager, a closed console that waits no longer) leaves nothing behind.
TEST(CliOnWindows, AKilledRunLeavesNoUnfinishedFile) {
    test::TempDir dir;
    const std::string header = ObbHeaderBytes(FullWadName, 1'000'000'000);
    Bytes head(header.begin(), header.end());
    const Bytes signature = test::WadBytes(6);
    head.insert(head.end(), signature.begin(), signature.end());
    test::MakeSparseFile(dir.Path("game.obb"),
                         static_cast<std::int64_t>(header.size()) + 1'000'000'000, head);

    test::RunningCli cli({.args = {"extract", "game.obb"}, .workingDir = dir.Dir()});
    ASSERT_TRUE(cli.WaitForLine("990000000 Bytes left to copy"));
    cli.Kill();
    cli.Finish();

    EXPECT_EQ(test::Listing(dir.Dir()), std::vector<std::string>{"game.obb"});
}

TEST(CliOnWindows, CarriesItsVersionAndAManifestForTheSystemsItIsMadeForAndLongPaths) {
    const test::ProgramFile cli(BytesToWide(test::CliProgramPath()));
    ASSERT_NE(cli.Module(), nullptr) << test::CliProgramPath() << ": error " << ::GetLastError();
    const std::string manifest = cli.Manifest();
    for (const char* part :
         {"<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<",
          "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>", "level=\"asInvoker\""}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part << " is not in:\n" << manifest;
    }
    EXPECT_EQ(cli.FileVersion(), "0.0.2.0");
    EXPECT_EQ(cli.VersionString(L"ProductName"), L"Kuzo");
    EXPECT_EQ(cli.VersionString(L"ProductVersion"), L"0.0.2");
    EXPECT_EQ(cli.VersionString(L"OriginalFilename"), L"kuzo-cli.exe");
}

} // namespace
} // namespace kuzo
