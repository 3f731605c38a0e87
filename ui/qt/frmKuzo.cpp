#include "ui/qt/frmKuzo.h"

#include "KuzoSettings.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/MessageBox.h"
#include "ui/qt/OpenLink.h"
#include "ui/qt/QtFileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <algorithm>

namespace kuzo::ui {

namespace {

// Sizes in pixels at 96 dpi: the first version's twips divided by 15.
constexpr QSize ButtonSize(89, 25);
constexpr int Margin = 16;      // at the top and the left
constexpr int ButtonGap = 7;    // between the buttons
constexpr int LogGap = 15;      // between the buttons and the log
constexpr int RightMargin = 14; // right of the log
constexpr int BottomMargin = 21;
constexpr QSize LogSize(321, 275);

constexpr Qt::WindowFlags WindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QPushButton* MakeButton(QWidget* window, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), window);
    button->setObjectName(QString::fromLatin1(name));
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

// The dropped files as the file system's bytes; nothing when anything but local files came.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

} // namespace

frmKuzo::frmKuzo(QWidget* parent)
    : QWidget(parent, WindowFlags),
      presenter_([this](const OpenFileDialog& settings) { return ShowQtFileDialog(this, settings); }),
      openLink_(kuzo::ui::OpenLink),
      behaviour_(*this, QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) {
    setWindowTitle(QString::fromLatin1(settings::AppTitle));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kuzo-32.png"));
    icon.addFile(QStringLiteral(":/icons/kuzo-48.png"));
    setWindowIcon(icon);
    setAcceptDrops(true);

    cmdSelectFile[ObbToWadMode] = MakeButton(this, "cmdSelectFile0", "&obb->WAD...");
    cmdSelectFile[WadToObbMode] = MakeButton(this, "cmdSelectFile1", "&WAD->obb...");
    cmdHelp = MakeButton(this, "cmdHelp", "&About");

    lstLog = new QListWidget(this);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLog->setSortingEnabled(false);
    lstLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A line wider than the list is cut off at its right edge, whole and unwrapped.
    lstLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstLog->setTextElideMode(Qt::ElideNone);
    lstLog->setWordWrap(false);
    lstLog->setUniformItemSizes(true);
    // The list would take the drop for itself otherwise.
    lstLog->setAcceptDrops(false);
    lstLog->viewport()->setAcceptDrops(false);

    setTabOrder(cmdSelectFile[ObbToWadMode], cmdSelectFile[WadToObbMode]);
    setTabOrder(cmdSelectFile[WadToObbMode], cmdHelp);
    setTabOrder(cmdHelp, lstLog);
    cmdSelectFile[ObbToWadMode]->setFocus();

    for (const ConvMode mode : {ObbToWadMode, WadToObbMode}) {
        connect(cmdSelectFile[mode], &QPushButton::clicked, this,
                [this, mode] { behaviour_.ClickConvert(mode); });
    }
    connect(cmdHelp, &QPushButton::clicked, this, [this] { behaviour_.ClickAbout(); });
    // The line that was double-clicked, not merely the one selected.
    connect(lstLog, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        behaviour_.DoubleClickLine(item->text().toStdString());
    });

    LayOut();
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    // The window sees the keys of its controls before they do, so that Esc works from any of them.
    qApp->installEventFilter(this);
}

frmKuzo::~frmKuzo() {
    qApp->removeEventFilter(this);
}

void frmKuzo::LayOut() {
    QSize button = ButtonSize;
    // The style's size for the caption: within the first version's size at the default font.
    for (QPushButton* each : {cmdSelectFile[0], cmdSelectFile[1], cmdHelp}) {
        button = button.expandedTo(each->sizeHint());
    }
    int top = Margin;
    for (QPushButton* each : {cmdSelectFile[0], cmdSelectFile[1], cmdHelp}) {
        each->setGeometry(QRect(QPoint(Margin, top), button));
        top += button.height() + ButtonGap;
    }
    const int buttonsBottom = top - ButtonGap;
    const int logLeft = Margin + button.width() + LogGap;
    const int logHeight = std::max(LogSize.height(), buttonsBottom - Margin);
    lstLog->setGeometry(QRect(QPoint(logLeft, Margin), QSize(LogSize.width(), logHeight)));
    setFixedSize(logLeft + LogSize.width() + RightMargin, Margin + logHeight + BottomMargin);
}

void frmKuzo::Form_Load() {
    behaviour_.Load();
}

void frmKuzo::OpenFile(const QString& path) {
    behaviour_.OpenFile(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

void frmKuzo::SetCaption(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
}

void frmKuzo::AddLogLine(const std::string& text) {
    lstLog->addItem(DisplayLine(text));
}

void frmKuzo::ClearLogLines() {
    lstLog->clear();
}

Answer frmKuzo::ShowBox(const Message& message) {
    return ShowMessageBox(this, message);
}

void frmKuzo::CloseOpenBox() {
    // A box closed this way answers with its escape button; a dialog, as Cancel.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && modal != this) {
        modal->close();
    }
}

void frmKuzo::SetBusyPointer(bool busy) {
    setCursor(busy ? Qt::WaitCursor : Qt::ArrowCursor);
}

void frmKuzo::EnableCommands(bool enabled) {
    for (QPushButton* each : {cmdSelectFile[0], cmdSelectFile[1], cmdHelp}) {
        each->setEnabled(enabled);
    }
    if (enabled && QApplication::focusWidget() == nullptr) {
        cmdSelectFile[ObbToWadMode]->setFocus();
    }
}

std::optional<std::string> frmKuzo::ShowOpenDialog(const OpenFileDialog& settings) {
    return presenter_(settings);
}

void frmKuzo::OpenLink(const std::string& address) {
    openLink_(QString::fromStdString(address));
}

void frmKuzo::CloseWindow() {
    close();
}

void frmKuzo::Post(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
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
    if (!behaviour_.RequestClose()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmKuzo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        LayOut();
    }
    QWidget::changeEvent(event);
}

void frmKuzo::dragEnterEvent(QDragEnterEvent* event) {
    // During a conversion nothing is taken, so the pointer shows that the drop is refused.
    if (!behaviour_.Converting() && !DroppedFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void frmKuzo::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedFiles(event->mimeData());
    if (behaviour_.Converting() || paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    behaviour_.DropFiles(paths);
}

} // namespace kuzo::ui
