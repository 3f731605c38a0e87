#include "ui/qt/LogList.h"

#include <QEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace kuzo::ui {

// Gives every row the size of the largest line seen, measured once as it comes: a list of
// uniform rows lays out its lines by arithmetic, where one of lines of their own sizes asks each
// line again at every layout.
class LogList::LineSizes : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize Needed(const QStyleOptionViewItem& option, const QModelIndex& index) const {
        return QStyledItemDelegate::sizeHint(option, index);
    }
    void Take(QSize size) { largest_ = largest_.expandedTo(size); }
    void Reset() { largest_ = {}; }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return largest_;
    }

private:
    QSize largest_;
};

LogList::LogList(QWidget* parent) : QListWidget(parent), sizes_(new LineSizes(this)) {
    setItemDelegate(sizes_);
    setUniformItemSizes(true);
    // Only a scroll can bring a hidden last line into view.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { lastLineHidden_ = false; });
}

QSize LogList::RowSize(int row) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return sizes_->Needed(option, model()->index(row, 0));
}

void LogList::AddLine(const QString& line) {
    addItem(line);
    sizes_->Take(RowSize(count() - 1));
}

void LogList::ClearLines() {
    clear();
    sizes_->Reset();
    scrollPending_ = false;
    lastLineHidden_ = false;
}

bool LogList::ShowsLastLine() {
    if (count() == 0 || scrollPending_) {
        return true;
    }
    if (lastLineHidden_) {
        return false;
    }
    // Asking for a line's place first lays out the lines added since the list last did.
    const QRect last = visualItemRect(item(count() - 1));
    lastLineHidden_ = last.top() < 0 || last.bottom() >= viewport()->height();
    return !lastLineHidden_;
}

void LogList::ShowLastLine() {
    if (scrollPending_) {
        return;
    }
    scrollPending_ = true;
    // Queued behind the lines that the worker has handed over already, so that they are laid
    // out once, with the scroll.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (scrollPending_) {
                scrollPending_ = false;
                scrollToBottom();
            }
        },
        Qt::QueuedConnection);
}

void LogList::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        sizes_->Reset();
        for (int row = 0; row < count(); ++row) {
            sizes_->Take(RowSize(row));
        }
        lastLineHidden_ = false;
    }
}

} // namespace kuzo::ui
