#include "ui/qt/FittingBox.h"

#include "KuzoSettings.h"
#include "ui/qt/DisplayText.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>
#include <QtMath>
#include <algorithm>

namespace kuzo::ui {

namespace {

QStyle::StandardPixmap PixmapOf(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case QMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

FittingBox::FittingBox(QWidget* parent, const Message& message, QMessageBox::Icon icon,
                       QDialogButtonBox::StandardButtons buttons, int wrapWidth)
    : QDialog(parent), text_(new QTextEdit(this)), buttons_(new QDialogButtonBox(buttons, this)),
      wrapWidth_(wrapWidth) {
    setWindowTitle(message.title.empty() ? QString::fromUtf8(settings::AppTitle)
                                         : DisplayLine(message.title));
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    text_->setAcceptRichText(false);
    text_->setPlainText(DisplayMessage(message.text));
    text_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The text stands on the box's own background, as a message box's does.
    text_->setFrameShape(QFrame::NoFrame);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    text_->setPalette(palette);

    auto* layout = new QGridLayout(this);
    if (icon != QMessageBox::NoIcon) {
        icon_ = new QLabel(this);
        icon_->setObjectName(QStringLiteral("icon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon_->setPixmap(style()->standardIcon(PixmapOf(icon), nullptr, this).pixmap(size, size));
        icon_->setAlignment(Qt::AlignTop);
        layout->addWidget(icon_, 0, 0);
    }
    const int columns = icon_ != nullptr ? 2 : 1;
    layout->addWidget(text_, 0, columns - 1);
    layout->addWidget(buttons_, 1, 0, 1, columns);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons_, &QDialogButtonBox::clicked, this,
            [this](QAbstractButton* button) { done(buttons_->standardButton(button)); });
}

QString FittingBox::Text() const {
    return text_->toPlainText();
}

void FittingBox::showEvent(QShowEvent* event) {
    // The window exists now, with the frame that it gets on this screen; the dialog centres itself
    // over its parent next, within the screen, at the size that the layout takes at once.
    FitToScreen();
    layout()->activate();
    QDialog::showEvent(event);
    // Centred at a scale such as 1.5, the box can stand a pixel off the screen's edge.
    const QRect screen = Screen();
    const QRect outer = frameGeometry();
    const QPoint shift(
        std::max(0, screen.left() - outer.left()) - std::max(0, outer.right() - screen.right()),
        std::max(0, screen.top() - outer.top()) - std::max(0, outer.bottom() - screen.bottom()));
    if (!shift.isNull()) {
        move(pos() + shift);
    }
}

QRect FittingBox::Screen() const {
    const QWidget* over = parentWidget() != nullptr ? parentWidget() : this;
    return over->screen()->availableGeometry();
}

void FittingBox::FitToScreen() {
    const QRect screen = Screen();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    auto* grid = static_cast<QGridLayout*>(layout());
    const QMargins margins = grid->contentsMargins();
    const QSize buttons = buttons_->sizeHint();
    const int iconColumn =
        icon_ != nullptr ? icon_->sizeHint().width() + std::max(0, grid->horizontalSpacing()) : 0;
    int roomWidth = screen.width() - frame.left() - frame.right() - margins.left() -
                    margins.right() - iconColumn;
    if (wrapWidth_ > 0) {
        roomWidth = std::min(roomWidth, wrapWidth_);
    }
    const int roomHeight = screen.height() - frame.top() - frame.bottom() - margins.top() -
                           margins.bottom() - std::max(0, grid->verticalSpacing()) -
                           buttons.height();

    // Measured on a document of its own, which the edit's layout at its present size leaves alone.
    QTextDocument document;
    document.setDefaultFont(text_->font());
    document.setDefaultTextOption(text_->document()->defaultTextOption());
    document.setDocumentMargin(text_->document()->documentMargin());
    document.setPlainText(text_->toPlainText());
    const int lineWidth = qCeil(document.idealWidth());
    const int width =
        std::max(1, std::min(std::max(lineWidth, buttons.width() - iconColumn), roomWidth));
    document.setTextWidth(width);
    const int height = qCeil(document.size().height());
    // A text that even wrapped is taller than the screen gets a scroll bar down, any other none.
    const bool fits = height <= roomHeight;
    text_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    text_->setFixedSize(width, fits ? height : std::max(roomHeight, 1));
}

} // namespace kuzo::ui
