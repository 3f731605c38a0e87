// Esc closes the window from whichever control has the focus, and no control sees the key; the
// close button closes it too; neither asks.
#include "tests/ui/WindowTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <vector>

namespace kuzo::ui::test {

namespace {

// Counts the Esc events that reach the control it watches, in any form.
class EscapeSpy : public QObject {
public:
    int seen = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const auto type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::KeyRelease ||
             type == QEvent::ShortcutOverride) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            ++seen;
        }
        return false;
    }
};

class GuiEscape : public WindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GuiEscape, ClosesTheWindowBeforeTheFocusedControlSeesIt) {
    QWidget* control = window.findChild<QWidget*>(GetParam());
    control->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), control);
    EscapeSpy spy;
    control->installEventFilter(&spy);
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(spy.seen, 0);
}

INSTANTIATE_TEST_SUITE_P(FocusOn, GuiEscape,
                         ::testing::Values("lstLog", "cmdSelectFile0", "cmdSelectFile1",
                                           "cmdHelp"));

using GuiKeys = WindowTest;

TEST_F(GuiKeys, OtherKeysReachTheFocusedControl) {
    Log()->setFocus();
    Log()->setCurrentRow(0);
    QTest::keyClick(Log(), Qt::Key_Down);
    EXPECT_EQ(Log()->currentRow(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(GuiKeys, TheCloseButtonClosesWithoutAsking) {
    EXPECT_TRUE(window.close()); // the modal script fails the test if anything asks
    EXPECT_FALSE(window.isVisible());
}

// Esc while a box of the conversion is open answers the box as its own Esc would and leaves the
// window open; the close button then stops the conversion.
TEST_F(GuiKeys, ACloseWhileAQuestionIsOpenAnswersItAsEscWouldAndStops) {
    kuzo::test::WriteFile(dir.Path("a.obb"), ObbHolding(kuzo::test::WadBytes(64)));
    kuzo::test::WriteFile(dir.Path("DATA_ANDROID.WAD"), std::string("old"));
    std::vector<SeenBox> boxes;
    modals.Then([&](QDialog& question) {
        boxes.push_back({});
        window.close();
        EXPECT_FALSE(question.isVisible());
    });
    ChooseNext(QString::fromStdString(dir.Path("a.obb")));
    Click("cmdSelectFile0");
    EXPECT_EQ(boxes.size(), 1U);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(kuzo::test::ReadText(dir.Path("DATA_ANDROID.WAD")), "old");
}

} // namespace

} // namespace kuzo::ui::test
