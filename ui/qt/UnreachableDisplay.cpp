#include "ui/qt/UnreachableDisplay.h"

#include "ui/ProgramArguments.h"
#include "ui/qt/MissingDisplay.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace kuzo::ui {

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString message;
};

QtMessageHandler previous = nullptr;
bool installed = false;
// Qt says why a platform failed ("could not connect to display :7") first, in a message of the
// platform's category, then that its plugin could not start, then in its fatal message that no
// platform could.
std::vector<HeldMessage> held;

void EndWithOneLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const std::string category = context.category != nullptr ? context.category : "";
    if (type != QtFatalMsg && category.starts_with("qt.qpa")) {
        held.push_back({type, category, message});
        return;
    }
    if (type != QtFatalMsg) {
        previous(type, context, message);
        return;
    }
    const QString why =
        held.empty() ? message.section(QLatin1Char('\n'), 0, 0) : held.front().message;
    std::fputs(NoDisplayLine(why.toLocal8Bit().toStdString()).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(UsageErrorStatus);
}

} // namespace

UnreachableDisplay::UnreachableDisplay() {
    previous = qInstallMessageHandler(EndWithOneLine);
    installed = true;
}

void UnreachableDisplay::Reached() {
    if (!installed) {
        return;
    }
    qInstallMessageHandler(previous);
    installed = false;
    for (const HeldMessage& one : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, one.category.c_str());
        previous(one.type, context, one.message);
    }
    held.clear();
}

} // namespace kuzo::ui
