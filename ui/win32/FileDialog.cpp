#include "ui/win32/FileDialog.h"

#include "core/Failure.h"
#include "core/WideNames.h"

#include <algorithm>
#include <vector>
#include <windows.h>
// The common dialog's headers need the types of windows.h before them.
#include <cderr.h>
#include <commdlg.h>

namespace kuzo::ui::win32 {

namespace {

// Room for the longest path that Windows takes once long paths are enabled.
constexpr std::size_t PathRoom = 32768;

} // namespace

std::wstring CommonDialogFilter(const OpenFileDialog& settings) {
    std::wstring filter;
    for (const auto& [description, pattern] : settings.FilterPairs()) {
        filter += BytesToWide(description) + L'\0' + BytesToWide(pattern) + L'\0';
    }
    return filter + L'\0';
}

std::optional<std::string> ShowWin32FileDialog(HWND owner, const OpenFileDialog& settings) {
    const std::wstring filter = CommonDialogFilter(settings);
    const std::wstring title = BytesToWide(settings.DialogTitle);
    // In: the initial file, or a folder with a pattern; out: the chosen file.
    std::vector<wchar_t> file(PathRoom, L'\0');
    const std::wstring initial = BytesToWide(settings.FileName);
    initial.copy(file.data(), std::min(initial.size(), file.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    // The common dialog counts the pairs from 1.
    dialog.nFilterIndex = static_cast<DWORD>(settings.SelectedPair() + 1);
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.Flags = static_cast<DWORD>(settings.Flags);
    if (::GetOpenFileNameW(&dialog)) {
        return WideToBytes(file.data());
    }
    const DWORD error = ::CommDlgExtendedError();
    if (error == 0) {
        return std::nullopt;
    }
    throw Failure(static_cast<std::int32_t>(error),
                  "the open-file dialog failed with the common dialog error " +
                      std::to_string(error) +
                      (error == FNERR_BUFFERTOOSMALL ? ": the chosen path is too long" : ""));
}

} // namespace kuzo::ui::win32
