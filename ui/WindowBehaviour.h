// The window's behaviour, written once for every toolkit: the load steps, the click of each button
// with its dialog and its conversion on a worker thread, the log that follows a conversion's
// lines, the log's double-click (and Enter on a line), Esc and closing, and files given on the
// command line or dropped onto the window. A view (WindowView) shows it.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"
#include "ui/SourceDialog.h"
#include "ui/WindowView.h"
#include "ui/WorkerHost.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kuzo::ui {

// How files came to the window: as the program's arguments (a file manager's "Open with", a
// terminal), or dropped onto it.
enum class FilesFrom { Arguments, Drop };

// The one item of the log's context menu, a check item, in both windows: checked while the
// conversions read their outputs back from the disk.
inline constexpr char ReadBackMenuItem[] = "&Verify: read each output back from the disk";

class WindowBehaviour {
public:
    // Puts a host between each conversion and the window's: tests hold the copy at a point there.
    using HostFilter = std::function<std::unique_ptr<Host>(Host& windowHost)>;

    // Every call comes on the window's thread.
    WindowBehaviour(WindowView& view, std::string programFolder);
    WindowBehaviour(const WindowBehaviour&) = delete;
    WindowBehaviour& operator=(const WindowBehaviour&) = delete;
    // Stops a conversion that still runs and waits for it.
    ~WindowBehaviour();

    // The caption with the version, the start directory, the About text.
    void Load();
    // A click of a conversion button: its dialog, then its conversion. The dialog offers the
    // mode's last file, or else opens in the folder of the last conversion's source (where its
    // output lies), or before any in the first folder. Ignored while a conversion runs.
    void ClickConvert(ConvMode mode);
    void ClickAbout();
    // A double-click of a log line, or Enter on the selected one (an empty text when none is):
    // nothing for an empty line, the browser for an address, a box with the line for any other.
    // Ignored while a conversion runs.
    void DoubleClickLine(const std::string& line);
    // Esc or the close button: true when the window may close now. During a conversion it stops
    // it (the unfinished output is discarded, a replaced file kept) and closes the window at its
    // end; a box that is open answers as its Esc would.
    bool RequestClose();
    // Files given to the program (relative to the start directory) or dropped onto the window. One
    // is converted as if it had been chosen in its mode's dialog: a name ending in ".obb" (any
    // case) is extracted, any other file built. Several are not, and a box says so in the words
    // of how they came. Refused during a conversion.
    void OpenFiles(const std::vector<std::string>& paths, FilesFrom from);

    // Whether the conversions read each output back from the disk and compare it with its source
    // before the outputs take their names. For this session only: off when the window opens, and
    // kept nowhere. It does not change during a conversion, which reads it: the views offer the
    // item disabled then, and a change that comes all the same is ignored.
    bool ReadsBack() const { return state_.ReadBackOutputs; }
    void SetReadsBack(bool on);

    bool Converting() const { return worker_.joinable(); }
    const ConversionState& State() const { return state_; }
    void SetHostFilter(HostFilter filter) { hostFilter_ = std::move(filter); }

private:
    void OpenFile(const std::string& path);
    void Start(ConvMode mode, std::function<bool()> chooseSource);
    void Finished();
    // The folder in which a dialog without a file of its own mode opens.
    std::string DialogFolder() const;

    WindowView& view_;
    std::string programFolder_;
    ConversionState state_;
    OpenFileDialog ComDlg;
    std::unique_ptr<WorkerHost> workerHost_;
    std::unique_ptr<Host> filteredHost_;
    HostFilter hostFilter_;
    std::thread worker_;
    // The mode whose source was chosen last, by a dialog or as a file given or dropped; written by
    // the worker, read once it has been joined.
    std::optional<ConvMode> lastSourceMode_;
    bool closeWhenDone_ = false;
};

} // namespace kuzo::ui
