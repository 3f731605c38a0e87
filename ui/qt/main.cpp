// Kuzo's window program: the window is its only window, and closing it ends the program. A file
// given as the argument (as a file manager's "Open with Kuzo" gives it) is converted at once.
#include "KuzoSettings.h"
#include "ui/qt/frmKuzo.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kuzo::settings::AppTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kuzo::settings::Version));
    // Wayland shows the window's icon from the desktop file of this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kuzo::settings::AppId));

    kuzo::ui::frmKuzo window;
    window.Form_Load();
    window.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        window.OpenFile(args.at(1));
    }
    return QApplication::exec();
}
