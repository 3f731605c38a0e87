// Opening a web address from the log.
#pragma once

#include <QString>

namespace kuzo::ui {

// Hands a web address to the desktop's default handler (the user's browser). Nothing is reported
// back: an address that cannot be opened shows nothing and changes nothing.
void OpenLink(const QString& address);

} // namespace kuzo::ui
