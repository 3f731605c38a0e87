// The box that a log line's double-click opens: the line whole however long it is, wrapped within
// the screen, in the desktop's font, its text selectable. CTest runs these once more at 1.5 x
// scaling (QT_SCALE_FACTOR), and KUZO_TEST_SCALE names the scale that they expect.
#include "ui/qt/LineBox.h"

#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"

#include <QDialogButtonBox>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <cstdlib>

namespace kuzo::ui::test {

namespace {

struct LineBoxRow {
    const char* name;
    std::string line;
    int points; // the desktop's font
    bool wraps;
    bool scrolls = false; // taller than the screen even wrapped: shown in part, with a scroll bar
};

void PrintTo(const LineBoxRow& row, std::ostream* out) {
    *out << row.name;
}

int LineCount(const QTextEdit& text) {
    int lines = 0;
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next()) {
        lines += block.layout()->lineCount();
    }
    return lines;
}

// The pixels of the text's own colour that the box shows: none where the text is cut off.
int InkPixels(QTextEdit& text) {
    const QImage shown = text.viewport()->grab().toImage();
    const int ink = qGray(text.palette().color(QPalette::Text).rgb());
    int count = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            count += qAbs(qGray(shown.pixel(x, y)) - ink) < 64 ? 1 : 0;
        }
    }
    return count;
}

class GuiLineBox : public ::testing::TestWithParam<LineBoxRow> {};

TEST_P(GuiLineBox, ShowsTheLineWholeWithinTheScreen) {
    const LineBoxRow& row = GetParam();
    const ApplicationFont font(row.points);
    ModalScript modals;
    frmKuzo window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    if (const char* scale = std::getenv("KUZO_TEST_SCALE")) {
        ASSERT_DOUBLE_EQ(window.screen()->devicePixelRatio(), std::atof(scale));
    }
    const QString line = QString::fromStdString(row.line);
    bool seen = false;
    modals.Then([&](QDialog& dialog) {
        seen = true;
        auto* box = qobject_cast<LineBox*>(&dialog);
        ASSERT_NE(box, nullptr) << "a line is shown in the box that shows a line whole";
        auto* text = box->findChild<QTextEdit*>();
        ASSERT_NE(text, nullptr);
        const QRect screen = window.screen()->availableGeometry();
        const QRect outer = box->frameGeometry();
        EXPECT_GE(outer.left(), screen.left());
        EXPECT_LE(outer.right(), screen.right()) << "the box is wider than the screen";
        EXPECT_GE(outer.top(), screen.top());
        EXPECT_LE(outer.bottom(), screen.bottom()) << "the box is taller than the screen";
        const QPushButton* ok = box->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint()), ok->size())))
            << "OK is off the screen";
        EXPECT_EQ(text->toPlainText(), line);
        if (row.scrolls) {
            EXPECT_TRUE(text->verticalScrollBar()->isVisible());
            EXPECT_GT(text->verticalScrollBar()->maximum(), 0);
        } else {
            EXPECT_EQ(text->verticalScrollBar()->maximum(), 0) << "the line is not shown whole";
            EXPECT_LE(text->document()->size().height(), text->viewport()->height());
        }
        if (row.wraps) {
            EXPECT_GT(LineCount(*text), 1);
        } else {
            EXPECT_EQ(LineCount(*text), 1);
            EXPECT_LT(outer.width(), screen.width()) << "a short line's box is as wide as it";
        }
        EXPECT_GT(InkPixels(*text), 0) << "nothing of the line shows";
        // Selectable, for a copy: all of it, from the keyboard.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(text->textCursor().selectedText(), line);
        box->accept();
    });
    window.Behaviour().DoubleClickLine(row.line);
    EXPECT_TRUE(seen) << "no box was shown";
}

const std::string LongName = "FName: " + std::string(400, 'W') + ".WAD";

INSTANTIATE_TEST_SUITE_P(
    Lines, GuiLineBox,
    ::testing::Values(LineBoxRow{"ShortLine", "This program can:", 9, false},
                      LineBoxRow{"LongName", LongName, 9, true},
                      LineBoxRow{"LongNameAtSixteenPoints", LongName, 16, true},
                      // Only what lies below the letters: cut off at their bottom, none shows.
                      LineBoxRow{"Underscores", std::string(40, '_'), 9, false},
                      LineBoxRow{"UnderscoresAtSixteenPoints", std::string(40, '_'), 16, false},
                      LineBoxRow{"LongUnderscores", std::string(600, '_'), 9, true},
                      LineBoxRow{"TallerThanTheScreen", "FName: " + std::string(20000, 'W'), 9,
                                 true, true}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
