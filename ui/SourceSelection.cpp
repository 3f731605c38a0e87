/*
 * Fills in a dialog's settings for one conversion mode before it is shown. Every setting that
 * ShowOpen and the default presenter read is assigned, so the same dialog object can serve both
 * modes in turn.
 */
#include "ui/SourceSelection.h"

#include <QFile>

namespace kuzo::ui {

void MakeSourceDialogSettings(OpenFileDialog& ComDlg, ConvMode mode, const std::string& sourcePath,
                              const QString& programDir) {
    const bool obb = mode == ObbToWadMode;
    ComDlg.Flags = OpenFileDialog::OFN_FILEMUSTEXIST | OpenFileDialog::OFN_PATHMUSTEXIST |
                   OpenFileDialog::OFN_HIDEREADONLY;
    ComDlg.DialogTitle = QString::fromLatin1(SourceDialogTitle);
    ComDlg.Filter =
        obb ? QStringLiteral("Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*")
            : QStringLiteral("Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*");
    // Always the mode's own file type first, whatever the user picked last time.
    ComDlg.FilterIndex = 0;
    // The stored path is a string of bytes in the file system's encoding, so decodeName makes the
    // QString, not a plain UTF-8 conversion.
    ComDlg.FileName = !sourcePath.empty() ? QFile::decodeName(QByteArray::fromStdString(sourcePath))
                                          : programDir + (obb ? QStringLiteral("/*.obb")
                                                              : QStringLiteral("/*.WAD"));
    // A cancel then arrives as a Failure and leaves FileName alone.
    ComDlg.CancelError = true;
}

} // namespace kuzo::ui
