// The window's log in Qt: a plain list of one-line texts that takes a conversion's lines one by
// one, however many, without laying out every line again for each. Every line is as high as the
// others and as wide as the widest, so that the list places a line by its row alone, and it
// scrolls to its newest line once for all the lines that the window's loop hands it in one turn.
#pragma once

#include <QListWidget>

namespace kuzo::ui {

class LogList : public QListWidget {
    Q_OBJECT

public:
    explicit LogList(QWidget* parent);

    void AddLine(const QString& line);
    void ClearLines();
    // Whether the last line is in view, or comes into view with a scroll already asked for.
    bool ShowsLastLine();
    // Scrolls to the last line when the window's loop next runs, after the lines that it has
    // already been handed.
    void ShowLastLine();

protected:
    void changeEvent(QEvent* event) override;

private:
    class LineSizes;

    // The size of one row, as the list's delegate gives it, in the list's font.
    QSize RowSize(int row) const;

    LineSizes* sizes_;
    bool scrollPending_ = false;
    // Known since the list last scrolled: the last line is out of view. A line added below keeps
    // it so, and the list need not be laid out to tell.
    bool lastLineHidden_ = false;
};

} // namespace kuzo::ui
