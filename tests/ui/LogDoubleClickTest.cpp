// A double-click on a log line: nothing for an empty line, the browser for a line that starts with
// "http://", and a box with the whole line for any other.
#include "KuzoSettings.h"
#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"

#include <QCoreApplication>
#include <QTest>

namespace kuzo::ui::test {

namespace {

enum class Outcome { Nothing, Box, Link };

struct DoubleClickRow {
    const char* name;
    std::string added; // a line logged after the About text; empty: use the About line at row
    int row;
    Outcome outcome;
    QString shown; // the box's text or the address opened
};

void PrintTo(const DoubleClickRow& row, std::ostream* out) {
    *out << row.name;
}

// The events of a user's double-click: Qt's helper alone sends only the second press.
void DoubleClick(QWidget* widget, QPoint at) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

class GuiLogLine : public WindowTest,
                   public ::testing::WithParamInterface<std::tuple<DoubleClickRow, bool>> {
protected:
    // Double-clicks the line, or selects it and presses Enter with the focus on the log.
    void Act(int row, bool enter) {
        QCoreApplication::processEvents(); // the list lays out its lines when the loop runs
        if (enter) {
            Log()->setFocus();
            Log()->setCurrentRow(row);
            QTest::keyClick(Log(), Qt::Key_Return);
        } else {
            const QRect line = Log()->visualItemRect(Log()->item(row));
            DoubleClick(Log()->viewport(), line.center());
        }
    }
};

TEST_P(GuiLogLine, FollowsTheLinkRule) {
    const auto& [row, enter] = GetParam();
    int target = row.row;
    if (!row.added.empty()) {
        window.AddLogLine(row.added);
        target = Log()->count() - 1;
    }
    std::vector<SeenBox> boxes;
    if (row.outcome == Outcome::Box) {
        modals.Then(PressInBox(boxes, Qt::Key_Return));
    }
    Act(target, enter);
    EXPECT_TRUE(dialogs.empty()) << "Enter pressed a button";

    EXPECT_EQ(openedLinks, row.outcome == Outcome::Link ? QStringList{row.shown} : QStringList{});
    ASSERT_EQ(boxes.size(), row.outcome == Outcome::Box ? 1U : 0U);
    if (!boxes.empty()) {
        // Markup shows as it is written: the text is plain text.
        EXPECT_EQ(boxes[0].text, row.shown);
        EXPECT_TRUE(boxes[0].showsLineWhole);
        EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
        EXPECT_EQ(boxes[0].defaultButton, QMessageBox::Ok);
        EXPECT_EQ(boxes[0].title, "Kuzo");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GuiLogLine,
    ::testing::Combine(
        ::testing::Values(DoubleClickRow{"EmptyAboutLine", {}, 0, Outcome::Nothing, {}},
                          DoubleClickRow{"PlainText", {}, 1, Outcome::Box, "This program can:"},
                          DoubleClickRow{
                              "ToolsThread", {}, 7, Outcome::Link, settings::ToolsThreadUrl},
                          DoubleClickRow{"HomePage", {}, 10, Outcome::Link, settings::HomePageUrl},
                          DoubleClickRow{"UpperCaseScheme", "HTTP://kuzo.example.org/", 0,
                                         Outcome::Box, "HTTP://kuzo.example.org/"},
                          DoubleClickRow{"SchemeAlone", "http://", 0, Outcome::Link, "http://"},
                          DoubleClickRow{"LongLineWhole", std::string(300, 'w'), 0, Outcome::Box,
                                         QString(300, u'w')},
                          DoubleClickRow{"MarkupAndControlBytes", "<b>caf\xE9</b>\x01", 0,
                                         Outcome::Box, QStringLiteral("<b>caf\u00e9</b>\u2401")}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "ByEnter" : "ByDoubleClick");
    });

using GuiLogEnter = WindowTest;

TEST_F(GuiLogEnter, WithNoLineSelectedDoesNothing) {
    Log()->setFocus();
    Log()->setCurrentRow(1);
    Log()->clearSelection();
    QTest::keyClick(Log(), Qt::Key_Return);
    EXPECT_TRUE(openedLinks.isEmpty()); // and the modal script fails on any box
    EXPECT_TRUE(dialogs.empty()) << "Enter pressed a button";
}

using GuiLogDoubleClickArea = WindowTest;

TEST_F(GuiLogDoubleClickArea, BelowTheLinesDoesNothingEvenWithALineSelected) {
    Log()->setCurrentRow(1);
    QCoreApplication::processEvents();
    const QRect last = Log()->visualItemRect(Log()->item(Log()->count() - 1));
    const QPoint below(last.center().x(), last.bottom() + 20);
    ASSERT_LT(below.y(), Log()->viewport()->height());
    DoubleClick(Log()->viewport(), below);
    EXPECT_TRUE(openedLinks.isEmpty()); // and the modal script fails on any box
}

} // namespace

} // namespace kuzo::ui::test
