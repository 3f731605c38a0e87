#include "ui/frmKuzo.h"

#include "KuzoSettings.h"
#include "convert/Dispatch.h"
#include "core/Failure.h"
#include "core/FailureReport.h"
#include "core/FileSystem.h"
#include "ui/AboutText.h"
#include "ui/DisplayText.h"
#include "ui/MessageBox.h"
#include "ui/OpenLink.h"
#include "ui/SourceSelection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace kuzo::ui {

namespace {

// Sizes in pixels at 96 dpi: the first version's twips divided by 15.
constexpr QSize ClientSize(455, 312);
constexpr QSize ButtonSize(89, 25);
constexpr int ButtonLeft = 16;
constexpr QRect LogGeometry(120, 16, 321, 275);

constexpr Qt::WindowFlags WindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QPushButton* MakeButton(QWidget* window, const char* name, const char* caption, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), window);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(QRect(QPoint(ButtonLeft, top), ButtonSize));
    // Enter does not press a button that merely has the focus: no button is the default.
    button->setAutoDefault(false);
    return button;
}

bool IsEscapeKey(const QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Escape;
    default:
        return false;
    }
}

} // namespace

frmKuzo::frmKuzo(QWidget* parent)
    : QWidget(parent, WindowFlags), ComDlg(this), openLink_(OpenLink) {
    setWindowTitle(QString::fromLatin1(settings::AppTitle));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kuzo-32.png"));
    icon.addFile(QStringLiteral(":/icons/kuzo-48.png"));
    setWindowIcon(icon);
    setFixedSize(ClientSize);

    cmdSelectFile[ObbToWadMode] = MakeButton(this, "cmdSelectFile0", "&obb->WAD...", 16);
    cmdSelectFile[WadToObbMode] = MakeButton(this, "cmdSelectFile1", "&WAD->obb...", 48);
    cmdHelp = MakeButton(this, "cmdHelp", "&About", 80);

    lstLog = new QListWidget(this);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setGeometry(LogGeometry);
    lstLog->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLog->setSortingEnabled(false);
    lstLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A line wider than the list is cut off at its right edge, whole and unwrapped.
    lstLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstLog->setTextElideMode(Qt::ElideNone);
    lstLog->setWordWrap(false);
    lstLog->setUniformItemSizes(true);

    setTabOrder(cmdSelectFile[ObbToWadMode], cmdSelectFile[WadToObbMode]);
    setTabOrder(cmdSelectFile[WadToObbMode], cmdHelp);
    setTabOrder(cmdHelp, lstLog);
    cmdSelectFile[ObbToWadMode]->setFocus();

    for (const ConvMode mode : {ObbToWadMode, WadToObbMode}) {
        connect(cmdSelectFile[mode], &QPushButton::clicked, this,
                [this, mode] { cmdSelectFile_Click(mode); });
    }
    connect(cmdHelp, &QPushButton::clicked, this, &frmKuzo::cmdHelp_Click);
    connect(lstLog, &QListWidget::itemDoubleClicked, this, &frmKuzo::lstLog_DblClick);

    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, ClientSize,
                                    screen()->availableGeometry()));
    // The window sees the keys of its controls before they do, so that Esc works from any of them.
    qApp->installEventFilter(this);
}

void frmKuzo::Form_Load() {
    setWindowTitle(QString::fromStdString(TitleWithVersion()));
    RunReportingFailures(state_, *this, [this] { state_.StartDir = CurrentDirectory(); });
    cmdHelp_Click();
}

void frmKuzo::LogLine(const std::string& text) {
    lstLog->addItem(DisplayLine(text));
}

void frmKuzo::ClearLog() {
    lstLog->clear();
}

Answer frmKuzo::ShowMessage(const Message& message) {
    return ShowMessageBox(this, message);
}

void frmKuzo::SetBusy(bool busy) {
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
    if (busy) {
        // The conversion holds the event loop until it ends: let the window system show the
        // hourglass now, while the user's input waits.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool frmKuzo::eventFilter(QObject* watched, QEvent* event) {
    if (IsEscapeKey(event) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (event->type() == QEvent::KeyPress) {
            close();
        }
        // Accepting the shortcut check delivers Esc as a key press, which ends here as well.
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmKuzo::closeEvent(QCloseEvent* event) {
    // A conversion cannot stop halfway: a close that arrives while it runs waits for its end.
    if (converting_) {
        closeAfterConversion_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmKuzo::cmdSelectFile_Click(ConvMode mode) {
    if (converting_) {
        return;
    }
    MakeSourceDialogSettings(ComDlg, mode, state_.SourcePath[mode],
                             QCoreApplication::applicationDirPath());
    converting_ = true;
    RunConversionClick(state_, *this, mode, [this, mode] {
        try {
            ComDlg.ShowOpen();
        } catch (const Failure& failure) {
            // The dialog reports a cancel as a failure of its own; here it means no conversion.
            if (failure.Number() == OpenFileDialog::CancelErrorNumber) {
                return false;
            }
            throw;
        }
        state_.SelectSource(mode, QFile::encodeName(ComDlg.FileName).toStdString());
        return true;
    });
    converting_ = false;
    if (closeAfterConversion_) {
        close();
    }
}

void frmKuzo::cmdHelp_Click() {
    if (converting_) {
        return;
    }
    ClearLog();
    for (const std::string& line : AboutLines()) {
        LogLine(line);
    }
}

void frmKuzo::lstLog_DblClick() {
    const QList<QListWidgetItem*> selected = lstLog->selectedItems();
    const QString line = selected.isEmpty() ? QString() : selected.constFirst()->text();
    if (line.isEmpty()) {
        return;
    }
    if (line.startsWith(u"http://", Qt::CaseSensitive)) {
        openLink_(line);
        return;
    }
    ShowMessage(
        {line.toStdString(), Buttons::Ok, Icon::None, DefaultButton::First, settings::AppTitle});
}

} // namespace kuzo::ui
