/*
 * Works out from the Qt arguments and the environment alone whether a platform in Qt's list could
 * have a display. MissingDisplay walks the list in order and returns nothing at the first platform
 * that has its display or is not known here to need one; otherwise NoDisplayLine words the reason.
 * It connects to nothing, so a variable that names a dead server still counts as a display.
 */
#include "ui/qt/MissingDisplay.h"

#include <cstdlib>
#include <string_view>

namespace kuzo::ui {

namespace {

// An unset variable and an empty one both come back empty; a std::string must not be built from
// getenv's null.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The last value of the Qt option, as Qt takes the last; empty when it was not given.
std::string OptionValue(const std::vector<ToolkitArgument>& qtArguments, std::string_view name) {
    std::string value;
    for (const ToolkitArgument& argument : qtArguments) {
        if (argument.name == name) {
            value = argument.value;
        }
    }
    return value;
}

} // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
    // The order must match the struct's fields: all three are strings, so a swap would still
    // compile.
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

std::optional<std::string> MissingDisplay(const std::vector<ToolkitArgument>& qtArguments,
                                          const DisplayEnvironment& environment) {
    // -platform wins over QT_QPA_PLATFORM; with neither, Qt on Linux tries Wayland where
    // WAYLAND_DISPLAY is set, then X11.
    std::string platforms = OptionValue(qtArguments, "platform");
    if (platforms.empty()) {
        platforms = environment.qpaPlatform.empty() ? "wayland;xcb" : environment.qpaPlatform;
    }
    const bool x11 = !environment.display.empty() || !OptionValue(qtArguments, "display").empty();
    const bool wayland = !environment.waylandDisplay.empty();
    bool needsX11 = false;
    bool needsWayland = false;
    // The views point into platforms, which must not change during the loop. "wayland;xcb:nograb"
    // gives "wayland", then "xcb"; the last entry has no semicolon and leaves rest empty.
    for (std::string_view rest = platforms; !rest.empty();) {
        const std::size_t end = rest.find(';');
        const std::string_view platform = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // A platform's own settings follow its name: "xcb:nograb".
        const std::string_view name = platform.substr(0, platform.find(':'));
        if (name.empty()) {
            continue;
        }
        if (name == "xcb") {
            if (x11) {
                return std::nullopt;
            }
            needsX11 = true;
        } else if (name.starts_with("wayland")) {
            // The prefix also matches variants such as "wayland-egl".
            if (wayland) {
                return std::nullopt;
            }
            needsWayland = true;
        } else {
            // One such platform is enough: "xcb;offscreen" without DISPLAY reports nothing
            // missing.
            return std::nullopt;
        }
    }
    // Reached with neither flag set when the list has only empty entries, such as ";".
    if (!needsX11 && !needsWayland) {
        return std::nullopt;
    }
    const std::string why = needsX11 && needsWayland ? "neither DISPLAY nor WAYLAND_DISPLAY is set"
                            : needsX11               ? "DISPLAY is not set"
                                                     : "WAYLAND_DISPLAY is not set";
    return NoDisplayLine(why);
}

std::string NoDisplayLine(const std::string& why) {
    // The newline belongs to the line, as UnreachableDisplay writes it with fputs, which adds
    // none.
    return "kuzo: no display to open the window on: " + why +
           " (kuzo-cli converts without a window)\n";
}

} // namespace kuzo::ui
