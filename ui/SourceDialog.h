// The open-file dialog of a conversion, with the settings and results of the Windows common dialog
// that the window was first written for, and the settings of each conversion mode. Each toolkit
// shows it in its own way (the presenter); what it asks and what comes back are decided here.
#pragma once

#include "convert/ConversionState.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kuzo::ui {

inline constexpr char SourceDialogTitle[] = "Select Source File";

class OpenFileDialog {
public:
    static constexpr int OFN_HIDEREADONLY = 0x4;
    static constexpr int OFN_PATHMUSTEXIST = 0x800;
    static constexpr int OFN_FILEMUSTEXIST = 0x1000;
    // The common dialog's error number for a cancel by the user (cdlCancel).
    static constexpr int CancelErrorNumber = 32755;

    // Shows the dialog with these settings and returns the chosen file's full path, or nothing
    // when the user cancelled.
    using Presenter = std::function<std::optional<std::string>(const OpenFileDialog&)>;

    int Flags = 0;
    std::string DialogTitle;
    // Description and pattern pairs, each part ended by "|" except the last.
    std::string Filter;
    // Counts the pairs from 1; 0 also means the first pair.
    int FilterIndex = 0;
    // In: the initial file, or a folder with a pattern such as "/opt/kuzo/*.obb".
    // Out: the chosen file's full path.
    std::string FileName;
    // Whether a cancel is a Failure numbered CancelErrorNumber instead of an empty FileName.
    bool CancelError = false;
    // Out: the chosen file's name without its folder.
    std::string FileTitle;

    // Waits for the user's choice and sets the results.
    void ShowOpen(const Presenter& presenter);

    // The filter's pairs: description and pattern.
    std::vector<std::pair<std::string, std::string>> FilterPairs() const;
    // The pair that FilterIndex selects, counted from 0.
    std::size_t SelectedPair() const;
    bool ExistingFilesOnly() const { return (Flags & OFN_FILEMUSTEXIST) != 0; }
};

// The settings made before every showing, so that nothing of one mode's dialog carries over to the
// other's: the mode's last choice, or else the folder given, filtered to the mode's files.
void MakeSourceDialogSettings(OpenFileDialog& ComDlg, ConvMode mode, const std::string& sourcePath,
                              const std::string& folder);

} // namespace kuzo::ui
