// The open-file dialog of each conversion mode: the settings made before every showing, so that
// nothing of one mode's dialog carries over to the other's.
#pragma once

#include "core/ConversionState.h"
#include "ui/OpenFileDialog.h"

#include <QString>

namespace kuzo::ui {

inline constexpr char SourceDialogTitle[] = "Select Source File";

// The dialog offers the mode's last choice, or the program's folder filtered to the mode's files.
void MakeSourceDialogSettings(OpenFileDialog& ComDlg, ConvMode mode, const std::string& sourcePath,
                              const QString& programDir);

} // namespace kuzo::ui
