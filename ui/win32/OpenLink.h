// Opening a web address in the user's browser on Windows.
#pragma once

#include <string>

namespace kuzo::ui::win32 {

// Hands the address to the shell's default action for it, with no owner window and no verb, and
// does not look at the result: an address that cannot be opened shows nothing.
void OpenLink(const std::wstring& address);

} // namespace kuzo::ui::win32
