// Kuzo's window program: the window is its only window, and closing it ends the program. A file
// given as the argument (as a file manager's "Open with Kuzo" gives it) is converted at once;
// --help and --version are printed without a window.
#include "KuzoSettings.h"
#include "ui/ProgramArguments.h"
#include "ui/qt/MissingDisplay.h"
#include "ui/qt/QtOptions.h"
#include "ui/qt/UnreachableDisplay.h"
#include "ui/qt/frmKuzo.h"

#include <QApplication>
#include <algorithm>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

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
    using namespace kuzo::ui;
    // Everything is read before Qt starts, which needs a display and aborts without one; Qt gets
    // its own options and nothing else, so that no FILE is ever taken for one of them.
    // A program may be started with no arguments at all, not even its name.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    const ProgramStart start = ReadProgramArguments(args, QtOptions());
    if (const std::optional<int> status = Printed(start)) {
        return *status;
    }
    // A write past the process's file-size limit fails with EFBIG, which the conversion reports
    // like a full disk, instead of ending the program with the signal.
    std::signal(SIGXFSZ, SIG_IGN);
    const OpenWindow& open = std::get<OpenWindow>(start);
    if (const std::optional<std::string> missing =
            MissingDisplay(open.toolkitArguments, DisplayEnvironment::OfThisProcess())) {
        std::cerr << *missing << std::flush;
        return UsageErrorStatus;
    }
    // QApplication keeps argc and argv for its lifetime, and may take its options out of them.
    std::vector<std::string> qtArguments{argc > 0 ? argv[0] : kuzo::settings::AppTitle};
    for (const ToolkitArgument& argument : open.toolkitArguments) {
        qtArguments.insert(qtArguments.end(), argument.given.begin(), argument.given.end());
    }
    std::vector<char*> qtArgv;
    for (std::string& argument : qtArguments) {
        qtArgv.push_back(argument.data());
    }
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());
    UnreachableDisplay display;
    QApplication app(qtArgc, qtArgv.data());
    display.Reached();
    QApplication::setApplicationName(QString::fromLatin1(kuzo::settings::AppTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kuzo::settings::Version));
    // Wayland shows the window's icon from the desktop file of this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kuzo::settings::AppId));

    frmKuzo window;
    window.Form_Load();
    window.show();
    window.OpenFiles(open.files);
    return QApplication::exec();
}
