/*
 * Chooses between the two folders by IsSystemFolder, which has a POSIX and a Windows definition.
 */
#include "ui/FirstFolder.h"

namespace kuzo::ui {

std::string FirstFolder(const std::string& programFolder, const std::string& startDir) {
    return IsSystemFolder(programFolder) ? startDir : programFolder;
}

} // namespace kuzo::ui
