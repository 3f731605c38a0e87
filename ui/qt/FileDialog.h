// The open-file dialog of a conversion shown as a QFileDialog.
#pragma once

#include "ui/SourceDialog.h"

#include <QStringList>
#include <optional>
#include <string>

class QWidget;

namespace kuzo::ui {

// The settings' filter as Qt name filters, "*.*" read as every file the way Windows reads it.
QStringList QtNameFilters(const OpenFileDialog& settings);

// Shows the dialog over the parent and returns the chosen file's full path as the file system's
// bytes, or nothing for a cancel. Qt's dialog has no read-only check box, and a file that must
// exist needs an existing folder, so of the flags only OFN_FILEMUSTEXIST changes what it does.
std::optional<std::string> ShowQtFileDialog(QWidget* parent, const OpenFileDialog& settings);

} // namespace kuzo::ui
