// OpenLink hands the address, unchanged, to the desktop's handler for it.
#include "ui/qt/OpenLink.h"

#include <QDesktopServices>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace kuzo::ui {

namespace {

// Stands in for the browser as the handler of http addresses.
class BrowserStandIn : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void Open(const QUrl& url) { opened << url; }
};

TEST(GuiOpenLink, HandsTheAddressToTheDesktopsHandler) {
    BrowserStandIn browser;
    QDesktopServices::setUrlHandler("http", &browser, "Open");
    OpenLink("http://kuzo.example.org/tools?thread=1");
    QDesktopServices::unsetUrlHandler("http");
    EXPECT_EQ(browser.opened, QList<QUrl>{QUrl("http://kuzo.example.org/tools?thread=1")});
}

} // namespace

} // namespace kuzo::ui

#include "OpenLinkTest.moc"
