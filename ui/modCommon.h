// Shared helpers of the window.
#pragma once

#include <QString>

namespace kuzo::ui::modCommon {

// Hands a web address to the desktop's default handler (the user's browser). Nothing is reported
// back: an address that cannot be opened shows nothing and changes nothing.
void OpenLink(const QString& address);

} // namespace kuzo::ui::modCommon
