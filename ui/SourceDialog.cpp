/*
 * Fills in an open-file dialog's settings for a mode and turns the presenter's answer into a path
 * and a bare name. The settings go in before ShowOpen, which passes the whole object to the
 * presenter. FileName serves both ways, so a choice overwrites the initial file.
 */
#include "ui/SourceDialog.h"

#include "core/Failure.h"
#include "core/Paths.h"

namespace kuzo::ui {

void OpenFileDialog::ShowOpen(const Presenter& presenter) {
    const std::optional<std::string> chosen = presenter(*this);
    if (!chosen) {
        // Thrown before any result is touched: FileName still holds the initial file or pattern.
        if (CancelError) {
            throw Failure(CancelErrorNumber, "the choice of a source file was cancelled");
        }
        FileName.clear();
        FileTitle.clear();
        return;
    }
    FileName = *chosen;
    FileTitle = chosen->substr(FileNameStart(*chosen));
}

std::vector<std::pair<std::string, std::string>> OpenFileDialog::FilterPairs() const {
    std::vector<std::string> parts;
    for (std::size_t start = 0;;) {
        const std::size_t bar = Filter.find('|', start);
        // For the last part bar is npos, and the oversized count makes substr take the rest.
        parts.push_back(Filter.substr(start, bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // A description left without a pattern is dropped: "A|*.a|B" gives one pair, an empty filter
    // none.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        pairs.emplace_back(parts[i], parts[i + 1]);
    }
    return pairs;
}

std::size_t OpenFileDialog::SelectedPair() const {
    // 2 gives 1; 1, 0 and negative values give 0.
    return FilterIndex > 0 ? static_cast<std::size_t>(FilterIndex - 1) : 0;
}

void MakeSourceDialogSettings(OpenFileDialog& ComDlg, ConvMode mode, const std::string& sourcePath,
                              const std::string& folder) {
    const bool obb = mode == ObbToWadMode;
    ComDlg.Flags = OpenFileDialog::OFN_FILEMUSTEXIST | OpenFileDialog::OFN_PATHMUSTEXIST |
                   OpenFileDialog::OFN_HIDEREADONLY;
    ComDlg.DialogTitle = SourceDialogTitle;
    ComDlg.Filter = obb ? "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*"
                        : "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*";
    // Always the mode's own file type first, whatever the user picked last time.
    ComDlg.FilterIndex = 0;
    const std::string pattern = obb ? "*.obb" : "*.WAD";
    // No name after the last separator means the folder already ends in one, as a root does, so
    // none is added.
    const bool endsWithSeparator = FileNameStart(folder) == folder.size();
    ComDlg.FileName = !sourcePath.empty() ? sourcePath
                      : endsWithSeparator ? folder + pattern
                                          : folder + PathSeparator + pattern;
    ComDlg.CancelError = true;
}

} // namespace kuzo::ui
