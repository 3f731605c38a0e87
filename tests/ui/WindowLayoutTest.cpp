// The window as it opens: caption, size, the controls' places and captions, keys and focus.
#include "ui/WindowLayout.h"

#include "KuzoSettings.h"
#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <unistd.h>

namespace kuzo::ui::test {

namespace {

TEST(GuiWindowCaption, IsTheTitleUntilTheLoadAddsTheVersion) {
    frmKuzo window;
    EXPECT_EQ(window.windowTitle(), "Kuzo");
    window.Form_Load();
    EXPECT_EQ(window.windowTitle(), QString("Kuzo v.") + settings::Version);
}

TEST(GuiWindowLoad, ReportsAStartDirectoryThatCannotBeReadAndStillShowsAbout) {
    const std::string original = kuzo::test::CurrentDir();
    {
        kuzo::test::TempDir removed;
        ASSERT_EQ(::chdir(removed.Dir().c_str()), 0);
    }
    std::vector<SeenBox> boxes;
    ModalScript modals;
    modals.Then(PressInBox(boxes, Qt::Key_Return));
    frmKuzo window;
    window.Form_Load();
    ASSERT_EQ(::chdir(original.c_str()), 0);

    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, "Something went wrong!");
    EXPECT_TRUE(boxes[0].text.contains("cannot read the current directory"))
        << boxes[0].text.toStdString();
    EXPECT_EQ(window.findChild<QListWidget*>("lstLog")->count(), AboutLog().size());
}

using GuiWindowLayout = WindowTest;

TEST_F(GuiWindowLayout, HasAFixedClientAreaCentredOnTheScreenAndCannotBeMaximized) {
    EXPECT_EQ(window.size(), QSize(455, 312));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const QPoint offCentre =
        window.geometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2) << "half a pixel either way";
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}

struct ButtonRow {
    const char* name;
    QRect geometry;
    const char* caption;
    Qt::Key accessKey;
    bool opensDialog;
};

void PrintTo(const ButtonRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWindowButtons : public WindowTest, public ::testing::WithParamInterface<ButtonRow> {};

TEST_P(GuiWindowButtons, SitsInItsPlaceWithItsCaptionAndIsNoDefault) {
    const ButtonRow& row = GetParam();
    QPushButton* button = Button(row.name);
    EXPECT_EQ(button->geometry(), row.geometry);
    EXPECT_EQ(button->text(), row.caption);
    EXPECT_FALSE(button->isDefault());
    EXPECT_FALSE(button->autoDefault());
}

TEST_P(GuiWindowButtons, IsPressedByItsAccessKey) {
    const ButtonRow& row = GetParam();
    if (row.opensDialog) {
        ChooseNext(std::nullopt);
    }
    QSignalSpy clicks(Button(row.name), &QPushButton::clicked);
    QTest::keyClick(&window, row.accessKey, Qt::AltModifier);
    // A button pressed by its access key shows itself down for a moment before the click.
    EXPECT_TRUE(clicks.wait());
    EXPECT_EQ(clicks.count(), 1);
    WaitForTheConversion();
    EXPECT_EQ(dialogs.size(), row.opensDialog ? 1U : 0U);
}

// No button is the default: Enter presses the button that has the focus, as Space does.
TEST_P(GuiWindowButtons, IsPressedByEnterWhenItHasTheFocus) {
    const ButtonRow& row = GetParam();
    if (row.opensDialog) {
        ChooseNext(std::nullopt);
    }
    window.AddLogLine("not About");
    Button(row.name)->setFocus();
    QSignalSpy clicks(Button(row.name), &QPushButton::clicked);
    QTest::keyClick(Button(row.name), Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    WaitForTheConversion();
    EXPECT_EQ(dialogs.size(), row.opensDialog ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuiWindowButtons,
    ::testing::Values(
        ButtonRow{"cmdSelectFile0", {16, 16, 89, 25}, "&obb->WAD...", Qt::Key_O, true},
        ButtonRow{"cmdSelectFile1", {16, 48, 89, 25}, "&WAD->obb...", Qt::Key_W, true},
        ButtonRow{"cmdHelp", {16, 80, 89, 25}, "&About", Qt::Key_A, false}),
    kuzo::test::RowName());

TEST_F(GuiWindowLayout, LogFillsTheRightSideAsAPlainUnsortedSingleSelectionList) {
    QListWidget* log = Log();
    EXPECT_EQ(log->geometry(), QRect(120, 16, 321, 275));
    EXPECT_EQ(log->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_FALSE(log->isSortingEnabled());
    EXPECT_EQ(log->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(log->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

// The share of a long line that the log shows across, in the font that it shows the line in.
double LogShare(const frmKuzo& window) {
    const QListWidget* log = window.findChild<QListWidget*>("lstLog");
    const QString line = QString::fromLatin1(MeasuredLine).repeated(8);
    return static_cast<double>(log->contentsRect().width()) /
           log->fontMetrics().horizontalAdvance(line);
}

struct FontRow {
    const char* name;
    int points;
    const char* family; // nullptr: the desktop's own
    int emPixels;       // the points at 96 dpi
};

void PrintTo(const FontRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWindowFont : public ::testing::TestWithParam<FontRow> {};

// A larger desktop font scales the whole window as a dialog grows with its font: at least by its
// size over the default's, 9 points, and by as much as its letters widen, whatever face the family
// gives on this machine, so that the log shows as much of a line as at 9 points in that face; every
// button is as wide and as high as its caption needs, all three alike. At 9 points the window has
// the first version's height, and its width too where the captions fit its buttons.
TEST_P(GuiWindowFont, ScalesTheWholeWindowAndShowsEveryCaptionWhole) {
    const FontRow& row = GetParam();
    const double defaultShare = [&] {
        const ApplicationFont font(9, row.family);
        const frmKuzo window;
        return LogShare(window);
    }();
    const ApplicationFont font(row.points, row.family);
    const frmKuzo window;
    ASSERT_EQ(QFontInfo(window.font()).pixelSize(), row.emPixels);
    const int byTheEm = row.emPixels * BaseDpi / DefaultFontPixels;
    EXPECT_GE(window.width(), Scaled(455, byTheEm));
    EXPECT_GE(window.height(), Scaled(312, byTheEm));
    const QList<QPushButton*> buttons = window.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 3);
    bool captionsFit = true;
    for (QPushButton* button : buttons) {
        const QSize needed = button->sizeHint();
        EXPECT_GE(button->width(), needed.width()) << button->text().toStdString();
        EXPECT_GE(button->height(), needed.height()) << button->text().toStdString();
        EXPECT_EQ(button->size(), buttons[0]->size());
        captionsFit = captionsFit && needed.width() <= 89;
    }
    EXPECT_GE(LogShare(window), defaultShare * 0.97);
    if (row.points == 9) {
        EXPECT_EQ(window.height(), 312);
        if (captionsFit) {
            EXPECT_EQ(window.width(), 455);
        }
    }
}

// 16 points are 21 pixels, 18 points 24: at least 21 / 12 and 24 / 12 of the default's 455 x 312.
INSTANTIATE_TEST_SUITE_P(Sizes, GuiWindowFont,
                         ::testing::Values(FontRow{"Default", 9, nullptr, 12},
                                           FontRow{"Sixteen", 16, nullptr, 21},
                                           FontRow{"Eighteen", 18, nullptr, 24},
                                           FontRow{"DefaultInAMonospacedFace", 9, "Monospace", 12},
                                           FontRow{"SixteenInAMonospacedFace", 16, "Monospace", 21},
                                           FontRow{"EighteenInASerifFace", 18, "Serif", 24}),
                         kuzo::test::RowName());

// The window never is larger than the room that its screen has for it: on an 800 x 600 screen (as
// CTest runs this once more, with KUZO_TEST_SCREEN naming it) 18 points would make it 910 x 624, so
// its scale stops where it fits, title bar and all, with every control in its client area and
// every caption whole.
TEST(GuiSmallScreen, TheWindowFitsTheAvailableRoomWhole) {
    const ApplicationFont font(18);
    frmKuzo window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    if (const char* screen = std::getenv("KUZO_TEST_SCREEN")) {
        ASSERT_EQ(QString("%1x%2").arg(available.width()).arg(available.height()), screen);
    }
    const QRect outer = window.frameGeometry();
    EXPECT_TRUE(available.contains(outer))
        << ::testing::PrintToString(outer) << " on " << ::testing::PrintToString(available);
    const QSize frame = outer.size() - window.size();
    if (QSize(910, 624).width() + frame.width() > available.width()) {
        EXPECT_GT(outer.width(), available.width() - 8) << "the window takes the room it has";
    }
    const QRect client = window.rect();
    QList<QWidget*> controls{window.findChild<QListWidget*>("lstLog")};
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        controls << button;
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
    }
    for (const QWidget* control : controls) {
        const QRect place = control->geometry();
        EXPECT_TRUE(client.contains(place.adjusted(-8, -8, 8, 8)))
            << control->objectName().toStdString() << " with its margin";
    }
}

// A line wider than the list stays one whole line, and a scroll bar across reaches its end; with
// lines that fit, there is none.
TEST_F(GuiWindowLayout, ALongLineStaysOneLineAndBringsAScrollBarAcross) {
    QScrollBar* across = Log()->horizontalScrollBar();
    window.ClearLogLines();
    window.AddLogLine("short");
    QCoreApplication::processEvents(); // the list lays out its lines when the loop runs
    EXPECT_FALSE(across->isVisible());

    const std::string longLine(400, 'x');
    window.AddLogLine(longLine);
    QCoreApplication::processEvents();
    QListWidgetItem* item = Log()->item(Log()->count() - 1);
    EXPECT_EQ(item->text().size(), 400);
    EXPECT_EQ(Log()->textElideMode(), Qt::ElideNone);
    EXPECT_EQ(Log()->visualItemRect(item).height(), Log()->visualItemRect(Log()->item(0)).height());
    const int width = Log()->fontMetrics().horizontalAdvance(item->text());
    ASSERT_GT(width, Log()->viewport()->width());
    EXPECT_TRUE(across->isVisible());
    EXPECT_GE(across->maximum() + Log()->viewport()->width(), width) << "the end is in reach";
    EXPECT_EQ(Log()->geometry(), QRect(120, 16, 321, 275)) << "the list keeps its place";
}

TEST_F(GuiWindowLayout, NewLinesDoNotScrollTheLog) {
    for (int i = 0; i < 60; ++i) {
        window.AddLogLine("line " + std::to_string(i));
    }
    QCoreApplication::processEvents(); // the list lays out its lines when the loop runs
    QScrollBar* scroll = Log()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 10);
    scroll->setValue(10);
    const int firstVisibleRow = Log()->indexAt(QPoint(1, 1)).row();
    window.AddLogLine("one more");
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->value(), 10);
    EXPECT_EQ(Log()->indexAt(QPoint(1, 1)).row(), firstVisibleRow);
}

// What the log tells and does for the window's behaviour, which keeps a conversion's newest line in
// view: whether its last line shows, and scrolling to it. The scroll comes when the window's loop
// next runs, once for the lines that came before it.
TEST_F(GuiWindowLayout, TheLogTellsWhetherItsLastLineShowsAndScrollsToIt) {
    EXPECT_TRUE(window.LogShowsLastLine()) << "the About text fits";
    for (int i = 0; i < 60; ++i) {
        window.AddLogLine("line " + std::to_string(i));
    }
    EXPECT_FALSE(window.LogShowsLastLine()) << "new lines are added out of view";
    window.ShowLastLogLine();
    EXPECT_TRUE(window.LogShowsLastLine());
    for (int i = 60; i < 65; ++i) {
        window.AddLogLine("line " + std::to_string(i));
        EXPECT_TRUE(window.LogShowsLastLine()) << "the scroll asked for brings line " << i;
        window.ShowLastLogLine();
    }
    QCoreApplication::processEvents();
    QScrollBar* scroll = Log()->verticalScrollBar();
    EXPECT_EQ(scroll->value(), scroll->maximum());
    const QRect last = Log()->visualItemRect(Log()->item(Log()->count() - 1));
    EXPECT_TRUE(last.top() >= 0 && last.bottom() < Log()->viewport()->height())
        << "line 64 is in view";
    scroll->setValue(scroll->maximum() - 1); // a user who scrolls up by one line
    EXPECT_FALSE(window.LogShowsLastLine());
    window.ClearLogLines();
    EXPECT_TRUE(window.LogShowsLastLine());
}

TEST_F(GuiWindowLayout, FocusStartsOnObbToWadAndTabFollowsTheButtonsToTheLog) {
    EXPECT_EQ(QApplication::focusWidget(), Button("cmdSelectFile0"));
    const QList<QWidget*> order = {Button("cmdSelectFile1"), Button("cmdHelp"), Log(),
                                   Button("cmdSelectFile0")};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
}

} // namespace

} // namespace kuzo::ui::test
