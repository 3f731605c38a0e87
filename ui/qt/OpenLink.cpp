#include "ui/qt/OpenLink.h"

#include <QDesktopServices>
#include <QUrl>

namespace kuzo::ui {

void OpenLink(const QString& address) {
    // Strict parsing: an address that is not a valid URL is not repaired into a different one.
    QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode));
}

} // namespace kuzo::ui
