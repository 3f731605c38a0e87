#include "ui/qt/frmKuzo.h"

#include "KuzoSettings.h"
#include "ui/WindowLayout.h"
#include "ui/qt/DisplayText.h"
#include "ui/qt/FileDialog.h"
#include "ui/qt/LineBox.h"
#include "ui/qt/LogList.h"
#include "ui/qt/MessageBox.h"
#include "ui/qt/OpenLink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QWindow>
#include <QtMath>
#include <algorithm>

namespace kuzo::ui {

namespace {

constexpr Qt::WindowFlags WindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QPushButton* MakeButton(QWidget* window, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), window);
    button->setObjectName(QString::fromLatin1(name));
    // No button is the default, which Enter would press wherever the focus is; Enter presses the
    // button that has the focus (eventFilter).
    button->setAutoDefault(false);
    return button;
}

// The font's em and the width of its letters, against the same face at the default size.
FontMeasure MeasureFont(const QFont& font) {
    QFont standard = font;
    standard.setPointSize(9);
    const QString line = QString::fromLatin1(MeasuredLine);
    return {QFontInfo(font).pixelSize(), qCeil(QFontMetricsF(font).horizontalAdvance(line)),
            qCeil(QFontMetricsF(standard).horizontalAdvance(line))};
}

QRect ToQRect(const LayoutRect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

// To assistive technologies the window is a frame, as a main window is; a plain top-level widget
// would be a filler.
QAccessibleInterface* FrameAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(frmKuzo::staticMetaObject.className()) &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier;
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
    : QWidget(parent, WindowFlags), presenter_([this](const OpenFileDialog& settings) {
          return ShowQtFileDialog(this, settings);
      }),
      openLink_(kuzo::ui::OpenLink),
      behaviour_(*this, QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) {
    // Installing the factory again, for a second window, does nothing.
    QAccessible::installFactory(FrameAccessible);
    setWindowTitle(QString::fromLatin1(settings::AppTitle));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/kuzo-32.png"));
    icon.addFile(QStringLiteral(":/icons/kuzo-48.png"));
    setWindowIcon(icon);
    setAcceptDrops(true);

    cmdSelectFile[ObbToWadMode] = MakeButton(this, "cmdSelectFile0", "&obb->WAD...");
    cmdSelectFile[WadToObbMode] = MakeButton(this, "cmdSelectFile1", "&WAD->obb...");
    cmdHelp = MakeButton(this, "cmdHelp", "&About");

    lstLog = new LogList(this);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    lstLog->setAccessibleName(QStringLiteral("Log"));
    lstLog->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLog->setSortingEnabled(false);
    lstLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A line wider than the list stays whole and unwrapped, and a scroll bar across reaches it.
    lstLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstLog->setTextElideMode(Qt::ElideNone);
    lstLog->setWordWrap(false);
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
    // The fixed layout has no room for another control; the log's context menu has. A list gives
    // the point in its viewport's coordinates.
    lstLog->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstLog, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowLogMenu(lstLog->viewport()->mapToGlobal(at)); });

    LayOut();
    CentreOnScreen();
    // The window sees the keys of its controls before they do, so that Esc works from any of them.
    qApp->installEventFilter(this);
}

frmKuzo::~frmKuzo() {
    qApp->removeEventFilter(this);
}

void frmKuzo::LayOut() {
    // The style's size for a caption, which at the default font is within the first version's.
    LayoutSize captionRoom;
    for (QPushButton* each : Buttons()) {
        const QSize needed = each->sizeHint();
        captionRoom = {std::max(captionRoom.width, needed.width()),
                       std::max(captionRoom.height, needed.height())};
    }
    // Qt's sizes are pixels at 96 dpi, which it scales to the screen itself, and so are its fonts'.
    const QRect available = screen()->availableGeometry();
    const QMargins frame = FrameMargins();
    const LayoutSize room{available.width() - frame.left() - frame.right(),
                          available.height() - frame.top() - frame.bottom()};
    const WindowLayout layout = LayOutWindow(captionRoom, BaseDpi, MeasureFont(font()), room);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        Buttons()[i]->setGeometry(ToQRect(layout.buttons[i]));
    }
    lstLog->setGeometry(ToQRect(layout.log));
    setFixedSize(layout.client.width, layout.client.height);
}

QMargins frmKuzo::FrameMargins() const {
    // Until the window manager has framed the window, its frame is not known: a title bar and a
    // border of the style's size stand for it.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QMargins known = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    return known.isNull() ? QMargins(border, title + border, border, border) : known;
}

void frmKuzo::CentreOnScreen() {
    const QRect available = screen()->availableGeometry();
    const QMargins frame = FrameMargins();
    const QSize outer = size().grownBy(frame);
    move(available.left() + (available.width() - outer.width()) / 2,
         available.top() + std::max(0, (available.height() - outer.height()) / 2));
}

void frmKuzo::Form_Load() {
    behaviour_.Load();
}

void frmKuzo::OpenFiles(const std::vector<std::string>& paths) {
    behaviour_.OpenFiles(paths, FilesFrom::Arguments);
}

void frmKuzo::SetCaption(const std::string& text) {
    setWindowTitle(QString::fromStdString(text));
}

void frmKuzo::AddLogLine(const std::string& text) {
    lstLog->AddLine(DisplayLine(text));
}

void frmKuzo::ClearLogLines() {
    lstLog->ClearLines();
}

bool frmKuzo::LogShowsLastLine() {
    return lstLog->ShowsLastLine();
}

void frmKuzo::ShowLastLogLine() {
    lstLog->ShowLastLine();
}

std::string frmKuzo::SelectedLine() const {
    const QList<QListWidgetItem*> selected = lstLog->selectedItems();
    return selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

void frmKuzo::ShowLogMenu(const QPoint& at) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuLog"));
    QAction* readBack = menu.addAction(QString::fromUtf8(ReadBackMenuItem));
    readBack->setObjectName(QStringLiteral("mnuReadBack"));
    readBack->setCheckable(true);
    readBack->setChecked(behaviour_.ReadsBack());
    readBack->setEnabled(!behaviour_.Converting());
    if (menu.exec(at) == readBack) {
        behaviour_.SetReadsBack(readBack->isChecked());
    }
}

Answer frmKuzo::ShowBox(const Message& message) {
    return ShowMessageBox(this, message);
}

void frmKuzo::ShowLineBox(const Message& message) {
    kuzo::ui::ShowLineBox(this, message);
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
    // The window's focus, also while a dialog or box over it has the keyboard.
    QWidget* const focus = focusWidget();
    if (!enabled) {
        // A disabled button gives the focus to the next control, the log; the button that started
        // the action takes it back at the end, as a dialog's button does.
        focusBeforeDisable_ = nullptr;
        for (QPushButton* each : Buttons()) {
            if (each == focus) {
                focusBeforeDisable_ = each;
            }
        }
    }
    for (QPushButton* each : Buttons()) {
        each->setEnabled(enabled);
    }
    // Nothing can be dropped during a conversion, and the pointer shows it.
    setAcceptDrops(enabled);
    if (!enabled) {
        return;
    }
    // A focus that the user moved elsewhere meanwhile stays there.
    if (focusBeforeDisable_ != nullptr && (focus == lstLog || focus == nullptr)) {
        focusBeforeDisable_->setFocus();
    } else if (focus == nullptr) {
        cmdSelectFile[ObbToWadMode]->setFocus();
    }
    focusBeforeDisable_ = nullptr;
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
    if (IsEnterKey(event)) {
        // Enter on a log line does what a double-click does, and on a button what a click does.
        if (watched == lstLog) {
            behaviour_.DoubleClickLine(SelectedLine());
            return true;
        }
        for (QPushButton* button : Buttons()) {
            if (watched == button) {
                button->click();
                return true;
            }
        }
    }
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

void frmKuzo::showEvent(QShowEvent* event) {
    // The frame is known now, and the screen that the window opens on: the window fits it whole.
    if (!shown_) {
        shown_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this, [this] { LayOut(); });
        LayOut();
        CentreOnScreen();
    }
    QWidget::showEvent(event);
}

void frmKuzo::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        LayOut();
    }
    QWidget::changeEvent(event);
}

void frmKuzo::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptDrops() && !DroppedFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void frmKuzo::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = DroppedFiles(event->mimeData());
    if (!acceptDrops() || paths.empty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    behaviour_.OpenFiles(paths, FilesFrom::Drop);
}

} // namespace kuzo::ui
