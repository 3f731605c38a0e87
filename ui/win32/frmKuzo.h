// The program's only window on Windows, a native Win32 window: two conversion buttons and About at
// the left, the log at the right. A thin view, like the Qt one: what it does is WindowBehaviour's.
#pragma once

#include "ui/SourceDialog.h"
#include "ui/WindowBehaviour.h"
#include "ui/WindowView.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace kuzo::ui::win32 {

// The controls' ids, by which GetDlgItem finds them. None is IDOK or IDCANCEL, which the dialog
// manager sends for Enter and Esc. The log's label is never shown: it names the list for screen
// readers.
enum ControlId : int {
    IdObbToWad = 100,
    IdWadToObb = 101,
    IdHelp = 102,
    IdLog = 103,
    IdLogLabel = 104
};

// The commands of the log's context menu.
enum MenuId : int { IdReadBack = 200 };

class frmKuzo : public WindowView {
public:
    // Opens a web address; tests put a recorder in place of the browser.
    using LinkOpener = std::function<void(const std::wstring&)>;

    // Makes the window, centred on the screen and not yet shown, titled "Kuzo".
    explicit frmKuzo(HINSTANCE instance);
    frmKuzo(const frmKuzo&) = delete;
    frmKuzo& operator=(const frmKuzo&) = delete;
    // Stops a conversion that still runs, waits for it and destroys the window.
    ~frmKuzo() override;

    HWND Handle() const { return hwnd_; }
    // The load steps: the caption with the version, the start directory, the About text.
    void Form_Load();
    // Shows the window with the focus on obb->WAD.
    void Show(int showCommand);
    // The files given on the command line, as Explorer gives those dropped onto the program's
    // icon, in the engine's bytes: one is converted at once, several are refused with a box.
    void OpenFiles(const std::vector<std::string>& paths);

    // The window sees each key before the control that has the focus: Esc closes it, Enter
    // presses the focused button or does on the selected log line what a double-click does, and
    // Tab, the access keys and the arrows move as in a dialog. True when the message was taken
    // here and must not be dispatched.
    bool PreTranslateMessage(MSG& msg);

    WindowBehaviour& Behaviour() { return *behaviour_; }
    // Tests put a script in the place of the dialog.
    void SetDialogPresenter(OpenFileDialog::Presenter presenter) {
        presenter_ = std::move(presenter);
    }
    void SetLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

    void SetCaption(const std::string& text) override;
    void AddLogLine(const std::string& text) override;
    void ClearLogLines() override;
    bool LogShowsLastLine() override;
    void ShowLastLogLine() override;
    Answer ShowBox(const Message& message) override;
    void ShowLineBox(const Message& message) override;
    void CloseOpenBox() override;
    void SetBusyPointer(bool busy) override;
    void EnableCommands(bool enabled) override;
    std::optional<std::string> ShowOpenDialog(const OpenFileDialog& settings) override;
    void OpenLink(const std::string& address) override;
    void CloseWindow() override;
    void Post(std::function<void()> task) override;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id, int notification);
    void OnDropFiles(WPARAM dropHandle);
    // The log's context menu at the screen's point, or at the log's corner for the keyboard's
    // (-1, -1): its check item sets the read-back.
    void ShowLogMenu(LPARAM at);
    // Runs the posted tasks that wait, and then paints the log's new lines.
    void RunPostedTasks();
    // While posted tasks run, the log takes their lines without painting or scrolling for each;
    // PaintLog then scrolls once, if a task asked for it, and paints the list at once.
    void HoldLogPainting();
    void PaintLog();
    void ScrollToLastLine();
    // The controls at their places (LayOutWindow) in the message font of the dpi, the window within
    // the work area of its monitor.
    void LayOut(UINT dpi);
    RECT WorkArea() const;
    std::array<HWND, 3> Buttons() const {
        return {cmdSelectFile[ObbToWadMode], cmdSelectFile[WadToObbMode], cmdHelp};
    }
    // The engine's bytes of the selected log line, or an empty text when none is selected.
    std::string SelectedLine() const;
    // The scroll range across that the widest line needs, drawn in the log's font (DrawnWidth).
    void SetLogExtent(int widestLine);

    HWND hwnd_ = nullptr;
    std::array<HWND, ConvModeCount> cmdSelectFile{};
    HWND cmdHelp = nullptr;
    HWND lstLog = nullptr;
    // The engine's bytes of each line of lstLog, which shows them as DisplayLine does.
    std::vector<std::string> lines_;
    int widestLine_ = 0; // in pixels, as drawn in font_
    HFONT font_ = nullptr;
    UINT dpi_ = 0;
    // The buttons of the message box that is open, if one is.
    std::optional<kuzo::Buttons> openBox_;
    HWND focusBeforeDisable_ = nullptr;
    HWND focusBeforeDeactivate_ = nullptr;
    bool busy_ = false;

    // Tasks posted by the worker; one private message runs those that wait, in order.
    std::mutex tasksMutex_;
    std::deque<std::function<void()>> tasks_;
    int runningTasks_ = 0; // how many RunPostedTasks are under way, one in another's box
    bool logPaintingHeld_ = false;
    bool scrollPending_ = false;

    OpenFileDialog::Presenter presenter_;
    LinkOpener openLink_;
    // Last, so that it goes first: a worker that still runs may post until it has stopped.
    std::unique_ptr<WindowBehaviour> behaviour_;
};

// The program's message loop: runs until the window has closed, and returns the exit code.
int RunMessageLoop(frmKuzo& window);

} // namespace kuzo::ui::win32
