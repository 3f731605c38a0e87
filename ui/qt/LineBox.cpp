#include "ui/qt/LineBox.h"

#include "KuzoSettings.h"
#include "ui/qt/DisplayText.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>
#include <algorithm>

namespace kuzo::ui {

LineBox::LineBox(QWidget* parent, const Message& message)
    : QDialog(parent), text_(new QTextEdit(this)) {
    setWindowTitle(message.title.empty() ? QString::fromUtf8(settings::AppTitle)
                                         : DisplayLine(message.title));
    text_->setObjectName(QStringLiteral("text"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter and Esc close the box from the start; a click in the text selects in it.
    setTabOrder(ok, text_);
    ok->setFocus();
}

QString LineBox::Text() const {
    return text_->toPlainText();
}

void LineBox::showEvent(QShowEvent* event) {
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

QRect LineBox::Screen() const {
    const QWidget* over = parentWidget() != nullptr ? parentWidget() : this;
    return over->screen()->availableGeometry();
}

void LineBox::FitToScreen() {
    const QRect screen = Screen();
    const QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    const QMargins margins = layout()->contentsMargins();
    const QSize buttons = findChild<QDialogButtonBox*>()->sizeHint();
    const int roomWidth =
        screen.width() - frame.left() - frame.right() - margins.left() - margins.right();
    const int roomHeight = screen.height() - frame.top() - frame.bottom() - margins.top() -
                           margins.bottom() - layout()->spacing() - buttons.height();

    // Measured on a document of its own, which the edit's layout at its present size leaves alone.
    QTextDocument document;
    document.setDefaultFont(text_->font());
    document.setDefaultTextOption(text_->document()->defaultTextOption());
    document.setDocumentMargin(text_->document()->documentMargin());
    document.setPlainText(text_->toPlainText());
    const int lineWidth = qCeil(document.idealWidth());
    const int width = std::min(std::max(lineWidth, buttons.width()), roomWidth);
    document.setTextWidth(width);
    const int height = qCeil(document.size().height());
    // A line that even wrapped is taller than the screen gets a scroll bar down, any other none.
    const bool fits = height <= roomHeight;
    text_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
    text_->setFixedSize(width, fits ? height : roomHeight);
}

void ShowLineBox(QWidget* parent, const Message& message) {
    LineBox box(parent, message);
    box.exec();
}

} // namespace kuzo::ui
