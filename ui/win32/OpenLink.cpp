#include "ui/win32/OpenLink.h"

#include <windows.h>
// shellapi.h needs the types of windows.h before it.
#include <shellapi.h>

namespace kuzo::ui::win32 {

void OpenLink(const std::wstring& address) {
    ::ShellExecuteW(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace kuzo::ui::win32
