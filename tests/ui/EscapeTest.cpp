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

TEST_F(GuiKeys, ACloseDuringAConversionWaitsForItsEnd) {
    kuzo::test::TempDir dir;
    const std::string obb = dir.Path("a.obb");
    kuzo::test::WriteFile(obb, ObbHolding(kuzo::test::WadBytes(64)));
    window.SourceDialog().SetPresenter([&](const OpenFileDialog&) {
        // Arrives while the conversion runs, as the close button's request would.
        QMetaObject::invokeMethod(&window, &QWidget::close, Qt::QueuedConnection);
        return std::optional(QString::fromStdString(obb));
    });
    std::vector<bool> shownWhileLogging;
    QObject::connect(Log()->model(), &QAbstractItemModel::rowsInserted,
                     [&] { shownWhileLogging.push_back(window.isVisible()); });
    Click("cmdSelectFile0");
    EXPECT_EQ(LogLines().constLast(), "End");
    EXPECT_EQ(shownWhileLogging, std::vector<bool>(LogLines().size(), true));
    EXPECT_TRUE(kuzo::test::Exists(dir.Path("DATA_ANDROID.WAD")));
    EXPECT_FALSE(window.isVisible());
}

} // namespace

} // namespace kuzo::ui::test
