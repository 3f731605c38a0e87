// The program's only window, in Qt: two conversion buttons and About at the left, the log at the
// right. A thin view: what it does is WindowBehaviour's.
#pragma once

#include "ui/SourceDialog.h"
#include "ui/WindowBehaviour.h"
#include "ui/WindowView.h"

#include <QWidget>
#include <array>
#include <functional>

class QPushButton;

namespace kuzo::ui {

class LogList;

class frmKuzo : public QWidget, public WindowView {
    Q_OBJECT

public:
    // Opens a web address; tests put a recorder in place of the browser.
    using LinkOpener = std::function<void(const QString&)>;

    explicit frmKuzo(QWidget* parent = nullptr);
    ~frmKuzo() override;

    // The load steps: the caption with the version, the start directory, the About text.
    void Form_Load();
    // The files given on the command line, as the file system's bytes: one is converted at once,
    // several are refused with a box.
    void OpenFiles(const std::vector<std::string>& paths);

    WindowBehaviour& Behaviour() { return behaviour_; }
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The places of WindowLayout, in the font that the buttons show their captions in, within the
    // available room of the window's screen.
    void LayOut();
    // The frame around the client area, as far as it is known.
    QMargins FrameMargins() const;
    // The window with its frame in the middle of its screen's available room.
    void CentreOnScreen();
    std::array<QPushButton*, 3> Buttons() const {
        return {cmdSelectFile[ObbToWadMode], cmdSelectFile[WadToObbMode], cmdHelp};
    }
    // The line that Enter acts on: the selected one, or an empty text when none is.
    std::string SelectedLine() const;
    // The log's context menu at the screen's point: its check item sets the read-back.
    void ShowLogMenu(const QPoint& at);

    std::array<QPushButton*, ConvModeCount> cmdSelectFile{};
    QPushButton* cmdHelp = nullptr;
    LogList* lstLog = nullptr;
    // The button that had the focus when the commands were disabled, if one had.
    QPushButton* focusBeforeDisable_ = nullptr;
    bool shown_ = false;

    OpenFileDialog::Presenter presenter_;
    LinkOpener openLink_;
    WindowBehaviour behaviour_;
};

} // namespace kuzo::ui
