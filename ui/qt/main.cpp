// Kuzo's window program: the window is its only window, and closing it ends the program. A file
// given as the argument (as a file manager's "Open with Kuzo" gives it) is converted at once;
// --help and --version are printed without a window.
#include "KuzoSettings.h"
#include "ui/ProgramArguments.h"
#include "ui/qt/frmKuzo.h"

#include <QApplication>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

std::vector<std::string> Arguments(int argc, char* argv[]) {
    return {argv + 1, argv + argc};
}

// Help, the version or a usage error: printed, and the program's exit status; nothing otherwise.
std::optional<int> Printed(const kuzo::ui::ProgramStart& start) {
    if (const auto* text = std::get_if<kuzo::ui::PrintText>(&start)) {
        std::cout << text->text << std::flush;
        return 0;
    }
    if (const auto* error = std::get_if<kuzo::ui::UsageError>(&start)) {
        std::cerr << error->text << std::flush;
        return kuzo::ui::UsageErrorStatus;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    using kuzo::ui::ReadProgramArguments;
    // Help and the version need no display, so they are answered before Qt starts. A usage error
    // waits: it may be an option of Qt's own (-platform, -session), which Qt takes out of argv.
    if (const kuzo::ui::ProgramStart beforeQt = ReadProgramArguments(Arguments(argc, argv));
        std::holds_alternative<kuzo::ui::PrintText>(beforeQt)) {
        return *Printed(beforeQt);
    }
    QApplication app(argc, argv);
    const kuzo::ui::ProgramStart start = ReadProgramArguments(Arguments(argc, argv));
    if (const std::optional<int> status = Printed(start)) {
        return *status;
    }
    QApplication::setApplicationName(QString::fromLatin1(kuzo::settings::AppTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kuzo::settings::Version));
    // Wayland shows the window's icon from the desktop file of this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kuzo::settings::AppId));

    kuzo::ui::frmKuzo window;
    window.Form_Load();
    window.show();
    window.OpenFiles(std::get<kuzo::ui::OpenWindow>(start).files);
    return QApplication::exec();
}
