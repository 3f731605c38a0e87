// Whether Qt will find a display to open the window on, told before QApplication starts: Qt ends
// a program that it cannot give a platform with an abort, which says nothing of the display.
#pragma once

#include "ui/ProgramArguments.h"

#include <optional>
#include <string>
#include <vector>

namespace kuzo::ui {

// The environment variables by which Qt chooses its platform and finds the display.
struct DisplayEnvironment {
    std::string display;        // DISPLAY, the X11 display
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string qpaPlatform;    // QT_QPA_PLATFORM, the platforms that Qt tries, in turn

    static DisplayEnvironment OfThisProcess();
};

// The one line that says that no window can open, and why.
std::string NoDisplayLine(const std::string& why);

// The line that says why no window can open, or nothing when one of the platforms that Qt would
// try has its display, or needs none (offscreen, vnc, eglfs).
std::optional<std::string> MissingDisplay(const std::vector<ToolkitArgument>& qtArguments,
                                          const DisplayEnvironment& environment);

} // namespace kuzo::ui
