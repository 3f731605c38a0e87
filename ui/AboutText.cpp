/*
 * Builds the title from the version numbers in settings, and the About text, which repeats that
 * title near its end.
 */
#include "ui/AboutText.h"

#include "KuzoSettings.h"

namespace kuzo::ui {

std::string TitleWithVersion() {
    return std::string(settings::AppTitle) + " v." + std::to_string(settings::VersionMajor) + "." +
           std::to_string(settings::VersionMinor) + "." + std::to_string(settings::VersionRevision);
}

// Each address is an element of its own, because ActionForLine looks at how a line begins and the
// whole line is what gets opened.
std::vector<std::string> AboutLines() {
    return {"",
            "This program can:",
            "",
            "- extract Tarnwhistle WAD from Android obb",
            "- build Android obb from Tarnwhistle WAD",
            "",
            "It also adding batch files for Torvik Quorl tools",
            settings::ToolsThreadUrl,
            "",
            TitleWithVersion() + " (" + settings::VersionYear + ")",
            settings::HomePageUrl,
            "",
            "Use at your own risk!"};
}

} // namespace kuzo::ui
