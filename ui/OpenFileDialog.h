// The open-file dialog of a conversion, with the settings and results of the Windows common dialog
// that the window was first written for; it shows a QFileDialog.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

namespace kuzo::ui {

class OpenFileDialog {
public:
    // The flags that the window uses, with their Windows values. Qt's dialog has no read-only check
    // box, and a file that must exist needs an existing folder, so only OFN_FILEMUSTEXIST changes
    // what it does.
    static constexpr int OFN_HIDEREADONLY = 0x4;
    static constexpr int OFN_PATHMUSTEXIST = 0x800;
    static constexpr int OFN_FILEMUSTEXIST = 0x1000;
    // The common dialog's error number for a cancel by the user (cdlCancel).
    static constexpr int CancelErrorNumber = 32755;

    // Shows the dialog with these settings and returns the chosen file's full path, or nothing
    // when the user cancelled. Tests put a script in its place.
    using Presenter = std::function<std::optional<QString>(const OpenFileDialog&)>;

    explicit OpenFileDialog(QWidget* parent);

    int Flags = 0;
    QString DialogTitle;
    // Description and pattern pairs, each part ended by "|" except the last.
    QString Filter;
    // Counts the pairs from 1; 0 also means the first pair.
    int FilterIndex = 0;
    // In: the initial file, or a folder with a pattern such as "/opt/kuzo/*.obb".
    // Out: the chosen file's full path.
    QString FileName;
    // Whether a cancel is a Failure numbered CancelErrorNumber instead of an empty FileName.
    bool CancelError = false;
    // Out: the chosen file's name without its folder.
    QString FileTitle;

    // Waits for the user's choice and sets the results.
    void ShowOpen();

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

    // Filter as Qt name filters, "*.*" read as every file the way Windows reads it.
    QStringList NameFilters() const;
    // The name filter that FilterIndex selects.
    QString SelectedNameFilter() const;
    bool ExistingFilesOnly() const;

private:
    Presenter presenter_;
};

} // namespace kuzo::ui
