// Kuzo's window program: the window is its only window, and closing it ends the program.
#include "KuzoSettings.h"
#include "ui/frmKuzo.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kuzo::settings::AppTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kuzo::settings::Version));
    // Wayland shows the window's icon from the desktop file of this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kuzo::settings::AppId));

    kuzo::ui::frmKuzo window;
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
