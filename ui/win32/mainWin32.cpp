// kuzo.exe: the window is the program's only window, and closing it ends the program. A file
// given as the argument (as Explorer's "Open with" or a drop onto the program's icon gives it) is
// converted at once; several are refused with a box.
#include "core/WideNames.h"
#include "core/Win32Failure.h"
#include "ui/win32/frmKuzoWin32.h"

#include <string>
#include <vector>
#include <windows.h>
// shellapi.h needs the types of windows.h before it.
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    kuzo::ui::win32::frmKuzo window(instance);
    if (window.Handle() == nullptr) {
        const std::wstring why = L"The window could not be created: " +
                                 kuzo::BytesToWide(kuzo::Win32ErrorText(::GetLastError()));
        ::MessageBoxW(nullptr, why.c_str(), L"Kuzo", MB_OK | MB_ICONERROR);
        return 1;
    }
    window.Form_Load();
    window.Show(showCommand);
    int argc = 0;
    if (wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
        if (argc > 1) {
            window.OpenFiles(std::vector<std::wstring>(argv + 1, argv + argc));
        }
        ::LocalFree(argv);
    }
    return kuzo::ui::win32::RunMessageLoop(window);
}
