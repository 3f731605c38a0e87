#include "ui/WindowBehaviour.h"

#include "convert/Dispatch.h"
#include "convert/FailureReport.h"
#include "core/Failure.h"
#include "core/Paths.h"
#include "files/FileSystem.h"
#include "ui/AboutText.h"
#include "ui/FirstFolder.h"
#include "ui/LogLineRule.h"

namespace kuzo::ui {

namespace {

// The window's own steps report on the window's thread, straight to the view.
class ViewHost : public Host {
public:
    explicit ViewHost(WindowView& view) : view_(view) {}

    void LogLine(const std::string& text) override { view_.AddLogLine(text); }
    void ClearLog() override { view_.ClearLogLines(); }
    Answer ShowMessage(const Message& message) override { return view_.ShowBox(message); }
    void SetBusy(bool busy) override { view_.SetBusyPointer(busy); }

private:
    WindowView& view_;
};

} // namespace

WindowBehaviour::WindowBehaviour(WindowView& view, std::string programFolder)
    : view_(view), programFolder_(std::move(programFolder)) {}

// A std::thread destroyed while still joinable ends the program, so a running conversion is told
// to stop and waited for.
WindowBehaviour::~WindowBehaviour() {
    if (Converting()) {
        workerHost_->RequestStop();
        worker_.join();
    }
}

// Relative paths in OpenFiles are resolved against the StartDir set here, so Load has to come
// first.
void WindowBehaviour::Load() {
    view_.SetCaption(TitleWithVersion());
    ViewHost host(view_);
    RunReportingFailures(state_, host, [this] { state_.StartDir = CurrentDirectory(); });
    ClickAbout();
}

void WindowBehaviour::ClickConvert(ConvMode mode) {
    if (Converting()) {
        return;
    }
    MakeSourceDialogSettings(ComDlg, mode, state_.SourcePath[mode], DialogFolder());
    Start(mode, [this, mode] {
        const bool chosen = workerHost_->Call<bool>(
            [this] {
                try {
                    ComDlg.ShowOpen([this](const OpenFileDialog& settings) {
                        return view_.ShowOpenDialog(settings);
                    });
                } catch (const Failure& failure) {
                    // The dialog reports a cancel as a failure of its own; here it means no
                    // conversion.
                    if (failure.Number() == OpenFileDialog::CancelErrorNumber) {
                        return false;
                    }
                    throw;
                }
                return true;
            },
            false);
        if (chosen) {
            state_.SelectSource(mode, ComDlg.FileName);
            lastSourceMode_ = mode;
        }
        return chosen;
    });
}

void WindowBehaviour::ClickAbout() {
    if (Converting()) {
        return;
    }
    view_.ClearLogLines();
    for (const std::string& line : AboutLines()) {
        view_.AddLogLine(line);
    }
}

void WindowBehaviour::DoubleClickLine(const std::string& line) {
    // While a conversion runs, only its own boxes may ask anything.
    if (Converting()) {
        return;
    }
    switch (ActionForLine(line)) {
    case LineAction::OpenLink:
        view_.OpenLink(line);
        break;
    case LineAction::ShowLine:
        view_.ShowLineBox(LineBox(line));
        break;
    case LineAction::Nothing:
        break;
    }
}

bool WindowBehaviour::RequestClose() {
    if (!Converting()) {
        return true;
    }
    // The window stays open for now: the flag makes Finished close it once the worker has ended.
    // An open box is closed too, since the conversion may be waiting for its answer.
    closeWhenDone_ = true;
    workerHost_->RequestStop();
    view_.CloseOpenBox();
    return false;
}

void WindowBehaviour::SetReadsBack(bool on) {
    // The running conversion reads the state on its own thread.
    if (!Converting()) {
        state_.ReadBackOutputs = on;
    }
}

void WindowBehaviour::OpenFiles(const std::vector<std::string>& paths, FilesFrom from) {
    if (Converting() || paths.empty()) {
        return;
    }
    if (paths.size() > 1) {
        const bool dropped = from == FilesFrom::Drop;
        view_.ShowBox({std::string(dropped ? "Drop" : "Give") +
                           " one file at a time: " + std::to_string(paths.size()) + " files were " +
                           (dropped ? "dropped" : "given") + ", and none was converted.",
                       Buttons::Ok, Icon::Warning, DefaultButton::First, ""});
        return;
    }
    // A file given on the command line is relative to the folder that the program started in.
    const std::string& path = paths.front();
    OpenFile(state_.StartDir.empty() ? path : AbsolutePath(path, state_.StartDir));
}

void WindowBehaviour::OpenFile(const std::string& path) {
    const ConvMode mode = ModeForName(path);
    Start(mode, [this, mode, path] {
        state_.SelectSource(mode, path);
        lastSourceMode_ = mode;
        return true;
    });
}

void WindowBehaviour::Start(ConvMode mode, std::function<bool()> chooseSource) {
    view_.EnableCommands(false);
    workerHost_ = std::make_unique<WorkerHost>(view_, TitleWithVersion());
    // The optional filter wraps the worker's host, and the conversion then sees only the wrapper.
    // Both objects are held by members, so the reference that the thread captures stays good after
    // Start returns.
    filteredHost_ = hostFilter_ ? hostFilter_(*workerHost_) : nullptr;
    Host& host = filteredHost_ ? *filteredHost_ : static_cast<Host&>(*workerHost_);
    worker_ = std::thread([this, mode, &host, chooseSource = std::move(chooseSource)] {
        RunConversionClick(state_, host, mode, chooseSource);
        // Nothing may follow this in the thread, since Finished waits in join for it to end.
        view_.Post([this] { Finished(); });
    });
}

void WindowBehaviour::Finished() {
    // The join comes before the resets, because the thread uses the hosts up to its end.
    worker_.join();
    // The conversion's last line comes into view, also for a user who had scrolled up to read an
    // earlier one while it ran.
    if (workerHost_->Logged()) {
        view_.ShowLastLogLine();
    }
    // The filtered host was built on the worker host, so it goes first.
    filteredHost_.reset();
    workerHost_.reset();
    view_.SetCaption(TitleWithVersion());
    view_.EnableCommands(true);
    // A close asked for during the conversion is carried out last, after the thread and its hosts
    // are gone.
    if (closeWhenDone_) {
        view_.CloseWindow();
    }
}

std::string WindowBehaviour::DialogFolder() const {
    // Where the last conversion's source lies, its output lies too: the next file is most likely
    // there, whichever button chooses it.
    if (lastSourceMode_ && !state_.SourceDir[*lastSourceMode_].empty()) {
        return state_.SourceDir[*lastSourceMode_];
    }
    return FirstFolder(programFolder_, state_.StartDir);
}

} // namespace kuzo::ui
