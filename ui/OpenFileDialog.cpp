/*
 * Runs a file choice through a replaceable presenter, which by default shows a modal QFileDialog.
 * The caller fills in the settings and then calls ShowOpen; the presenter reads them from the
 * object it is handed, and ShowOpen writes the choice back over FileName and FileTitle.
 */
#include "ui/OpenFileDialog.h"

#include "core/Failure.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kuzo::ui {

namespace {

std::optional<QString> ShowFileDialog(const OpenFileDialog& settings, QWidget* parent) {
    QFileDialog dialog(parent, settings.DialogTitle);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.ExistingFilesOnly() ? QFileDialog::ExistingFile
                                                    : QFileDialog::AnyFile);
    // Each description already shows its pattern; Qt would show it a second time.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(settings.NameFilters());
    dialog.selectNameFilter(settings.SelectedNameFilter());

    const QFileInfo initial(settings.FileName);
    dialog.setDirectory(initial.absolutePath());
    if (!initial.fileName().contains(u'*') && !initial.fileName().contains(u'?')) {
        dialog.selectFile(initial.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace

OpenFileDialog::OpenFileDialog(QWidget* parent)
    : presenter_(
          [parent](const OpenFileDialog& settings) { return ShowFileDialog(settings, parent); }) {}

// With CancelError set, a cancel throws before the results are touched, so FileName still holds
// the initial file; without it both results end up empty.
void OpenFileDialog::ShowOpen() {
    const std::optional<QString> chosen = presenter_(*this);
    if (!chosen) {
        if (CancelError) {
            throw Failure(CancelErrorNumber, "the choice of a source file was cancelled");
        }
        FileName.clear();
        FileTitle.clear();
        return;
    }
    FileName = *chosen;
    FileTitle = QFileInfo(*chosen).fileName();
}

QStringList OpenFileDialog::NameFilters() const {
    const QStringList parts = Filter.split(u'|');
    QStringList filters;
    // The bound drops a last description that has no pattern. "Any file (*.*)|*.*" becomes "Any
    // file (*.*) (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = parts[i + 1] == u"*.*" ? QStringLiteral("*") : parts[i + 1];
        filters << parts[i] + QStringLiteral(" (") + pattern + u')';
    }
    return filters;
}

QString OpenFileDialog::SelectedNameFilter() const {
    const QStringList filters = NameFilters();
    // Turns the count from 1 into an index: 2 selects element 1. An index past the last pair gives
    // an empty string.
    const qsizetype pair = FilterIndex > 0 ? FilterIndex - 1 : 0;
    return pair < filters.size() ? filters[pair] : QString();
}

bool OpenFileDialog::ExistingFilesOnly() const {
    return (Flags & OFN_FILEMUSTEXIST) != 0;
}

} // namespace kuzo::ui
