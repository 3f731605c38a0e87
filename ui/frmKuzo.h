// The program's only window: two conversion buttons and About at the left, the log at the right.
// It owns the conversions' shared state and is the host through which they report.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"
#include "ui/OpenFileDialog.h"

#include <QWidget>
#include <array>
#include <functional>

class QListWidget;
class QPushButton;

namespace kuzo::ui {

class frmKuzo : public QWidget, public Host {
    Q_OBJECT

public:
    // Opens a web address; tests put a recorder in place of the browser.
    using LinkOpener = std::function<void(const QString&)>;

    explicit frmKuzo(QWidget* parent = nullptr);

    // The load steps: the caption with the version, the start directory, the About text.
    void Form_Load();

    void LogLine(const std::string& text) override;
    void ClearLog() override;
    Answer ShowMessage(const Message& message) override;
    void SetBusy(bool busy) override;

    OpenFileDialog& SourceDialog() { return ComDlg; }
    void SetLinkOpener(LinkOpener opener) { openLink_ = std::move(opener); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A button's click can still arrive while a conversion runs, from the timer by which an access
    // key shows the button pressed; the clicks are dropped then.
    void cmdSelectFile_Click(ConvMode mode);
    void cmdHelp_Click();
    void lstLog_DblClick();

    std::array<QPushButton*, 2> cmdSelectFile{};
    QPushButton* cmdHelp = nullptr;
    QListWidget* lstLog = nullptr;
    OpenFileDialog ComDlg;

    ConversionState state_;
    LinkOpener openLink_;
    bool converting_ = false;
    bool closeAfterConversion_ = false;
};

} // namespace kuzo::ui
