// kuzo.exe as Windows starts it: a process of its own with its window, a file given as its
// argument, and the resources that Explorer and the system read from the file.
#include "core/WideNames.h"
#include "tests/support/Expectations.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/ProgramFileWin32.h"
#include "tests/support/TempDir.h"
#include "ui/win32/Resources.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace kuzo::ui::win32::test {

namespace {

using kuzo::test::Exists;
using kuzo::test::ObbHolding;
using kuzo::test::ProgramFile;
using kuzo::test::ReadFile;
using kuzo::test::TempDir;
using kuzo::test::WadBytes;
using kuzo::test::WriteFile;

// Long enough for Wine to start a program; reaching it fails the test.
constexpr std::chrono::seconds LongestWait{60};

constexpr std::wstring_view MainWindowClass = L"KuzoMainWindow";

// kuzo.exe, found from the folder of this test program by the build's layout.
std::wstring ProgramPath() {
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, std::wstring_view(self).find_last_of(L'\\') + 1);
    path += BytesToWide(KUZO_EXE_FROM_TESTS);
    for (wchar_t& c : path) {
        c = c == L'/' ? L'\\' : c;
    }
    return path;
}

class RunningProgram {
public:
    // Started in the folder, or in this program's current directory, as Explorer starts a program:
    // without standard handles.
    explicit RunningProgram(const std::vector<std::string>& arguments = {},
                            const std::string& folder = "") {
        std::wstring commandLine = L"\"" + ProgramPath() + L"\"";
        for (const std::string& argument : arguments) {
            commandLine += L" \"" + BytesToWide(argument) + L"\"";
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        const std::wstring currentDirectory = BytesToWide(folder);
        started_ = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                    nullptr, folder.empty() ? nullptr : currentDirectory.c_str(),
                                    &startup, &process_) != FALSE;
        EXPECT_TRUE(started_) << "cannot start " << WideToBytes(ProgramPath()) << ": error "
                              << ::GetLastError();
    }
    ~RunningProgram() {
        if (started_) {
            if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
                ::TerminateProcess(process_.hProcess, 99);
            }
            ::CloseHandle(process_.hThread);
            ::CloseHandle(process_.hProcess);
        }
    }

    // The program's top-level window of the class (its main window, or a box: "#32770") once it
    // is shown; nullptr when it never was.
    HWND Window(std::wstring_view windowClass = MainWindowClass) const {
        HWND found = nullptr;
        Wait([&] {
            found = FindWindow(windowClass);
            return found != nullptr;
        });
        return found;
    }

    // The program's shown top-level window of the class at this moment, or nullptr.
    HWND FindWindow(std::wstring_view windowClass) const {
        struct Search {
            DWORD process;
            std::wstring_view windowClass;
            HWND found = nullptr;
        } search{process_.dwProcessId, windowClass};
        ::EnumWindows(
            [](HWND each, LPARAM data) -> BOOL {
                auto* search = reinterpret_cast<Search*>(data);
                DWORD owner = 0;
                ::GetWindowThreadProcessId(each, &owner);
                wchar_t eachClass[64] = {};
                ::GetClassNameW(each, eachClass, 64);
                if (owner == search->process && ::IsWindowVisible(each) &&
                    std::wstring_view(eachClass) == search->windowClass) {
                    search->found = each;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Waits for the condition; false when it never held.
    bool Wait(const std::function<bool()>& condition) const {
        const auto deadline = std::chrono::steady_clock::now() + LongestWait;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline ||
                ::WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
                return condition();
            }
        }
        return true;
    }

    // The exit code once the program has ended; STILL_ACTIVE when it did not end.
    DWORD ExitCode() const {
        ::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(LongestWait.count() * 1000));
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

std::wstring CaptionOf(HWND window) {
    std::wstring caption(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, caption.data(), static_cast<int>(caption.size()))));
    return caption;
}

TEST(GuiWin32Program, OpensItsWindowAt455By312AndEndsOnEsc) {
    const RunningProgram kuzo;
    const HWND window = kuzo.Window();
    ASSERT_NE(window, nullptr) << "kuzo.exe showed no window";
    RECT client{};
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 455);
    EXPECT_EQ(client.bottom, 312);
    EXPECT_EQ(CaptionOf(window), L"Kuzo v.0.0.2");
    const HWND log = ::GetDlgItem(window, 103);
    EXPECT_EQ(::SendMessageW(log, LB_GETCOUNT, 0, 0), 13) << "the About text";
    // Esc as the keyboard gives it to the button that has the focus at start.
    ::PostMessageW(::GetDlgItem(window, 100), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(kuzo.ExitCode(), 0U);
}

class GuiWin32ProgramArgument : public ::testing::TestWithParam<bool> {};

TEST_P(GuiWin32ProgramArgument, IsConvertedAtOnce) {
    const bool relative = GetParam();
    const TempDir dir;
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    const RunningProgram kuzo({relative ? "game.obb" : dir.Path("game.obb")}, dir.Dir());
    const HWND window = kuzo.Window();
    ASSERT_NE(window, nullptr) << "kuzo.exe showed no window";
    // The batch scripts are the conversion's last outputs.
    EXPECT_TRUE(kuzo.Wait([&] { return Exists(dir.Path("DATA_ANDROID.WAD.pack.bat")); }));
    EXPECT_EQ(ReadFile(dir.Path("DATA_ANDROID.WAD")), WadBytes(100));
    EXPECT_TRUE(kuzo.Wait([&] { return CaptionOf(window) == L"Kuzo v.0.0.2"; }));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(kuzo.ExitCode(), 0U);
}

INSTANTIATE_TEST_SUITE_P(Paths, GuiWin32ProgramArgument, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "RelativeToTheCurrentFolder" : "Absolute";
                         });

// The box that the program shows over its window, once it is shown; nullptr when it never was.
HWND BoxOver(const RunningProgram& program, HWND window) {
    struct Search {
        HWND owner;
        HWND found = nullptr;
    } search{window};
    program.Wait([&] {
        ::EnumWindows(
            [](HWND each, LPARAM data) -> BOOL {
                auto* search = reinterpret_cast<Search*>(data);
                if (::GetWindow(each, GW_OWNER) == search->owner && ::IsWindowVisible(each)) {
                    search->found = each;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
    });
    return search.found;
}

TEST(GuiWin32Program, RefusesSeveralFilesGivenAsItsArgumentsWithABox) {
    const TempDir dir;
    WriteFile(dir.Path("a.obb"), ObbHolding(WadBytes(40)));
    WriteFile(dir.Path("b.obb"), ObbHolding(WadBytes(40), "OTHER.WAD"));
    const RunningProgram kuzo({dir.Path("a.obb"), dir.Path("b.obb")});
    const HWND window = kuzo.Window();
    ASSERT_NE(window, nullptr) << "kuzo.exe showed no window";
    const HWND box = BoxOver(kuzo, window);
    ASSERT_NE(box, nullptr) << "kuzo.exe showed no box";
    EXPECT_EQ(CaptionOf(::GetDlgItem(box, 0xFFFF)),
              L"Give one file at a time: 2 files were given, and none was converted.");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(kuzo.Wait([&] { return !::IsWindow(box); }));
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(kuzo.ExitCode(), 0U);
    EXPECT_FALSE(Exists(dir.Path("DATA_ANDROID.WAD")));
    EXPECT_FALSE(Exists(dir.Path("OTHER.WAD")));
}

// What kuzo.exe wrote to the pipes that it was given as its standard output and error, as a
// console's redirection gives them, and how it ended.
struct PrintedRun {
    std::string out;
    std::string err;
    DWORD exitCode = STILL_ACTIVE;
};

std::string ReadAll(HANDLE pipe) {
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    return text;
}

PrintedRun RunWithPipes(const std::string& argument) {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE outRead = nullptr;
    HANDLE outWrite = nullptr;
    HANDLE errRead = nullptr;
    HANDLE errWrite = nullptr;
    PrintedRun run;
    if (!::CreatePipe(&outRead, &outWrite, &inherited, 0) ||
        !::CreatePipe(&errRead, &errWrite, &inherited, 0)) {
        ADD_FAILURE() << "cannot make the pipes: error " << ::GetLastError();
        return run;
    }
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    std::wstring commandLine = L"\"" + ProgramPath() + L"\" " + BytesToWide(argument);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    const bool started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process) != FALSE;
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    if (started) {
        run.out = ReadAll(outRead);
        run.err = ReadAll(errRead);
        // A program that opened its window would wait for the user: it ends by itself or fails.
        if (::WaitForSingleObject(process.hProcess, static_cast<DWORD>(LongestWait.count() *
                                                                       1000)) != WAIT_OBJECT_0) {
            ::TerminateProcess(process.hProcess, 99);
        }
        ::GetExitCodeProcess(process.hProcess, &run.exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        ADD_FAILURE() << "cannot start " << WideToBytes(ProgramPath()) << ": error "
                      << ::GetLastError();
    }
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    return run;
}

struct PrintedRow {
    const char* name;
    std::string argument;
    DWORD exitCode;
    std::string out;       // how standard output begins
    std::string errBegins; // how standard error begins
};

void PrintTo(const PrintedRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32ProgramPrints : public ::testing::TestWithParam<PrintedRow> {};

// Help, the version and a usage error go where the starter asked, and no window opens.
TEST_P(GuiWin32ProgramPrints, AndEndsWithoutAWindow) {
    const PrintedRow& row = GetParam();
    const PrintedRun run = RunWithPipes(row.argument);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_TRUE(run.out.starts_with(row.out)) << run.out;
    EXPECT_TRUE(run.err.starts_with(row.errBegins)) << run.err;
    EXPECT_EQ(run.out.empty(), row.out.empty()) << run.out;
    EXPECT_EQ(run.err.empty(), row.errBegins.empty()) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, GuiWin32ProgramPrints,
    ::testing::Values(PrintedRow{"Help", "--help", 0, "Usage:\n  kuzo [FILE]\n", ""},
                      PrintedRow{"ShortHelp", "-h", 0, "Usage:\n  kuzo [FILE]\n", ""},
                      PrintedRow{"Version", "--version", 0, "kuzo 0.0.2\n", ""},
                      PrintedRow{"UnknownOption", "--bogus", 2, "",
                                 "kuzo: unknown option '--bogus'\nUsage:\n"}),
    kuzo::test::RowName());

// "/?" is how Windows programs are asked for help, and a window program started without a console
// (as Explorer starts it) answers it in a box of its own, without its window, its prose in
// paragraphs that the box wraps, not in the lines of a terminal.
TEST(GuiWin32Program, ShowsItsHelpInABoxForSlashQuestionMark) {
    const RunningProgram kuzo({"/?"});
    const HWND box = kuzo.Window(L"#32770");
    ASSERT_NE(box, nullptr) << "kuzo.exe /? showed no box";
    EXPECT_EQ(kuzo.FindWindow(MainWindowClass), nullptr) << "kuzo.exe /? opened its window";
    EXPECT_EQ(CaptionOf(box), L"Kuzo");
    const std::wstring text = CaptionOf(::GetDlgItem(box, 0xFFFF));
    EXPECT_TRUE(text.starts_with(L"Usage:\n  kuzo [FILE]\n  kuzo --help | -h | /?\n"))
        << WideToBytes(text);
    EXPECT_NE(text.find(L"--version"), std::wstring::npos) << WideToBytes(text);
    EXPECT_NE(
        text.find(L"\nOpens the window. A FILE given is converted at once, as if it had been "
                  L"chosen in the dialog of its mode: a name that ends in .obb (in any letter "
                  L"case) is extracted, any other file is built. Several files are refused, "
                  L"as a drop of several is.\n"),
        std::wstring::npos)
        << WideToBytes(text);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(kuzo.ExitCode(), 0U);
}

// What a console shows, from its first row to its cursor's, as its screen buffer holds it.
std::wstring ConsoleText(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info)) {
        return {};
    }
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * (info.dwCursorPosition.Y + 1);
    std::wstring text(cells, L' ');
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(console, text.data(), cells, COORD{0, 0}, &read);
    text.resize(read);
    return text;
}

struct ConsoleRow {
    const char* name;
    const char* argument;
    std::wstring shown; // a line that the console shows
};

void PrintTo(const ConsoleRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32ProgramInAConsole : public ::testing::TestWithParam<ConsoleRow> {};

// In a console of its own, as a user types it at the prompt of Command Prompt: cmd.exe starts the
// window program, which has no console of its own, and does not wait for it; the program prints
// in cmd's console, whatever code page the console has, the help in the lines of a terminal.
TEST_P(GuiWin32ProgramInAConsole, PrintsInTheConsoleThatStartedIt) {
    const ConsoleRow& row = GetParam();
    // The test leaves its own console to read cmd's, which its output must not need.
    if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) {
        GTEST_SKIP() << "the test's own output goes to a console, which it would have to leave";
    }
    ::FreeConsole();
    std::wstring commandLine =
        L"cmd.exe /c \"\"" + ProgramPath() + L"\" " + BytesToWide(row.argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                 CREATE_NEW_CONSOLE, nullptr, nullptr, &startup, &process))
        << "cannot start cmd.exe: error " << ::GetLastError();
    // The test reads the console as a second program attached to it, which also keeps it open
    // after cmd has ended.
    bool attached = false;
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    while (!(attached = ::AttachConsole(process.dwProcessId) != FALSE) &&
           ::WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT &&
           std::chrono::steady_clock::now() < deadline) {
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    ASSERT_TRUE(attached) << "cannot attach to cmd's console: error " << ::GetLastError();
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    std::wstring shown;
    while ((shown = ConsoleText(console)).find(row.shown) == std::wstring::npos &&
           std::chrono::steady_clock::now() < deadline) {
        ::Sleep(20);
    }
    ::CloseHandle(console);
    ::FreeConsole();
    EXPECT_NE(shown.find(row.shown), std::wstring::npos) << WideToBytes(shown);
}

INSTANTIATE_TEST_SUITE_P(
    Options, GuiWin32ProgramInAConsole,
    ::testing::Values(
        ConsoleRow{"Version", "--version", L"kuzo 0.0.2"},
        ConsoleRow{
            "WindowsHelp", "/?",
            L"Opens the window. A FILE given is converted at once, as if it had been chosen"}),
    kuzo::test::RowName());

struct IconImage {
    int size;          // in pixels, square
    std::string bytes; // the image as the resource holds it
};

// The images of the icon resource in the order it lists them, as Windows picks one to show.
std::vector<IconImage> IconImages(const ProgramFile& program, int icon) {
    const std::string group = program.Resource(MAKEINTRESOURCEW(icon), RT_GROUP_ICON);
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(group[at]); };
    const auto word = [&](std::size_t at) { return byte(at) | byte(at + 1) << 8; };
    // A header of three words, then 14 bytes for each image: width first (0 for 256), id last.
    constexpr std::size_t header = 6;
    constexpr std::size_t entry = 14;
    std::vector<IconImage> images;
    for (std::size_t i = 0; group.size() >= header && i < static_cast<std::size_t>(word(4)) &&
                            header + (i + 1) * entry <= group.size();
         ++i) {
        const std::size_t at = header + i * entry;
        images.push_back({byte(at) == 0 ? 256 : byte(at),
                          program.Resource(MAKEINTRESOURCEW(word(at + 12)), RT_ICON)});
    }
    return images;
}

// Every size in which Windows shows a program's icon at 100 % to 200 %, from the title bar to
// Explorer's largest view, which takes the 256 pixels as PNG.
TEST(GuiWin32Program, CarriesItsIconInEverySizeThatWindowsShowsAndAManifest) {
    const ProgramFile kuzo(ProgramPath());
    ASSERT_NE(kuzo.Module(), nullptr);
    std::vector<int> sizes;
    for (const IconImage& image : IconImages(kuzo, IDI_KUZO)) {
        sizes.push_back(image.size);
        EXPECT_FALSE(image.bytes.empty()) << image.size << " pixels";
        if (image.size == 256) {
            EXPECT_EQ(image.bytes.substr(0, 8), "\x89PNG\r\n\x1a\n") << "the 256 pixels are no PNG";
        }
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));
    for (const int size : {16, 32, 48}) {
        const auto icon = static_cast<HICON>(
            ::LoadImageW(kuzo.Module(), MAKEINTRESOURCEW(IDI_KUZO), IMAGE_ICON, size, size, 0));
        EXPECT_NE(icon, nullptr) << size << " pixels";
        ::DestroyIcon(icon);
    }
    const std::string manifest = kuzo.Manifest();
    for (const char* part :
         {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "PerMonitorV2",
          "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<"}) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

TEST(GuiWin32Program, CarriesItsVersion) {
    const ProgramFile kuzo(ProgramPath());
    EXPECT_EQ(kuzo.FileVersion(), "0.0.2.0");
    EXPECT_EQ(kuzo.VersionString(L"ProductName"), L"Kuzo");
    EXPECT_EQ(kuzo.VersionString(L"ProductVersion"), L"0.0.2");
    EXPECT_EQ(kuzo.VersionString(L"OriginalFilename"), L"kuzo.exe");
}

} // namespace

} // namespace kuzo::ui::win32::test
