// The folder in which the open-file dialog first opens.
#pragma once

#include <string>

namespace kuzo::ui {

// The program's folder, when the program runs from a folder of its own that the user may write
// into (an unpacked copy); the start directory, when it is installed in a system folder, so that a
// launcher's start opens in the home folder and a terminal's in its working folder.
std::string FirstFolder(const std::string& programFolder, const std::string& startDir);

// Whether the folder is one that the system's installer owns (/usr/bin, Program Files) or that
// the user may not write into.
bool IsSystemFolder(const std::string& folder);

} // namespace kuzo::ui
