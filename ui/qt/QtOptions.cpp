#include "ui/qt/QtOptions.h"

namespace kuzo::ui {

namespace {

using Value = ToolkitOption::Value;

// Those of QGuiApplication and QApplication, and those that the X11 platform (xcb) reads, which
// Qt leaves among the arguments on other platforms.
constexpr ToolkitOption Options[] = {
    {"platform", Value::Next},
    {"platformpluginpath", Value::Next},
    {"platformtheme", Value::Next},
    {"plugin", Value::Next},
    {"qwindowgeometry", Value::Next},
    {"qwindowicon", Value::Next},
    {"qwindowtitle", Value::Next},
    {"reverse", Value::None},
    {"session", Value::Next},
    {"testability", Value::None},
    {"style", Value::NextOrJoined},
    {"stylesheet", Value::NextOrJoined},
    {"widgetcount", Value::None},
    {"qmljsdebugger", Value::NextOrJoined},
    {"display", Value::Next},
    {"geometry", Value::Next},
    {"title", Value::Next},
    {"icon", Value::Next},
    {"name", Value::Next},
    {"visual", Value::Next},
    {"nograb", Value::None},
    {"dograb", Value::None},
};

} // namespace

std::span<const ToolkitOption> QtOptions() {
    return Options;
}

} // namespace kuzo::ui
