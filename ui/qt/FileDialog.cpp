/*
 * Builds a QFileDialog from the conversion's settings, runs it modally and returns the choice.
 * Paths pass between bytes and QString through QFile's decodeName and encodeName, the pair that
 * follows the file system's encoding. The filters keep the order of FilterPairs, so that
 * SelectedPair can index them.
 */
#include "ui/qt/FileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace kuzo::ui {

QStringList QtNameFilters(const OpenFileDialog& settings) {
    QStringList filters;
    for (const auto& [description, pattern] : settings.FilterPairs()) {
        // As a plain wildcard "*.*" would miss names without a dot.
        const QString shownPattern =
            pattern == "*.*" ? QStringLiteral("*") : QString::fromStdString(pattern);
        filters << QString::fromStdString(description) + QStringLiteral(" (") + shownPattern + u')';
    }
    return filters;
}

std::optional<std::string> ShowQtFileDialog(QWidget* parent, const OpenFileDialog& settings) {
    QFileDialog dialog(parent, QString::fromStdString(settings.DialogTitle));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.ExistingFilesOnly() ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    // Each description already shows its pattern; Qt would show it a second time.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = QtNameFilters(settings);
    dialog.setNameFilters(filters);
    // An index past the last filter leaves the dialog's initial filter in place.
    if (settings.SelectedPair() < static_cast<std::size_t>(filters.size())) {
        dialog.selectNameFilter(filters[static_cast<qsizetype>(settings.SelectedPair())]);
    }

    // A bare file name takes the current directory as its folder.
    const QFileInfo initial(QFile::decodeName(QByteArray::fromStdString(settings.FileName)));
    dialog.setDirectory(initial.absolutePath());
    // A pattern such as "*.obb" sets only the folder, as it names no file to preselect.
    if (!initial.fileName().contains(u'*') && !initial.fileName().contains(u'?')) {
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace kuzo::ui
