// kuzo.exe: the window is the program's only window, and closing it ends the program. A file
// given as the argument (as Explorer's "Open with" or a drop onto the program's icon gives it) is
// converted at once; several are refused with a box. --help, /? and --version are printed without a
// window, to the console that started the program, or in a box where none did.
#include "core/FailureWin32.h"
#include "core/WideNames.h"
#include "ui/ProgramArguments.h"
#include "ui/win32/ProgramOutput.h"
#include "ui/win32/frmKuzo.h"

#include <string>
#include <vector>
#include <windows.h>
// shellapi.h needs the types of windows.h before it.
#include <shellapi.h>

namespace {

// The arguments after the program's name, in the engine's bytes.
std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int argc = 0;
    if (wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
        for (int i = 1; i < argc; ++i) {
            args.push_back(kuzo::WideToBytes(argv[i]));
        }
        ::LocalFree(argv);
    }
    return args;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    using namespace kuzo::ui;
    const ProgramStart start = ReadProgramArguments(Arguments());
    if (const auto* text = std::get_if<PrintText>(&start)) {
        win32::PrintOutsideTheWindow(text->text, text->inABox, STD_OUTPUT_HANDLE);
        return 0;
    }
    if (const auto* error = std::get_if<UsageError>(&start)) {
        win32::PrintOutsideTheWindow(error->text, error->text, STD_ERROR_HANDLE);
        return UsageErrorStatus;
    }
    win32::frmKuzo window(instance);
    if (window.Handle() == nullptr) {
        const std::wstring why = L"The window could not be created: " +
                                 kuzo::BytesToWide(kuzo::Win32ErrorText(::GetLastError()));
        ::MessageBoxW(nullptr, why.c_str(), L"Kuzo", MB_OK | MB_ICONERROR);
        return 1;
    }
    window.Form_Load();
    window.Show(showCommand);
    window.OpenFiles(std::get<OpenWindow>(start).files);
    return win32::RunMessageLoop(window);
}
