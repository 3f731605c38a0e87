// The read-back as the Qt window offers it: the one check item of the log's context menu, opened
// by a right-click in the log. Checked, it holds for the conversions that follow, disabled while
// one runs, and a window opened afterwards starts without it.
#include "tests/support/Ended.h"
#include "tests/ui/WindowTest.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace kuzo::ui::test {

namespace {

// The item as the menu showed it.
struct SeenItem {
    QString text;
    bool checkable = false;
    bool checked = false;
    bool enabled = false;
    bool closedByClick = false; // the click chose the item and closed the menu
};

using GuiReadBackItem = WindowTest;

class LogMenu {
public:
    explicit LogMenu(QListWidget* log) : log_(log) {}

    // Right-clicks the log and, once the menu is open, notes its one item and clicks it; Esc then
    // closes a menu that is still open.
    SeenItem Open(bool click) {
        SeenItem seen;
        int items = 0;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr) << "no menu opened";
            items = static_cast<int>(menu->actions().size());
            QAction* item = menu->actions().front();
            seen = {item->text(), item->isCheckable(), item->isChecked(), item->isEnabled()};
            if (click) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
                seen.closedByClick = QApplication::activePopupWidget() == nullptr;
            }
            if (QApplication::activePopupWidget() == menu) {
                QTest::keyClick(menu, Qt::Key_Escape);
            }
        });
        const QPoint at = log_->viewport()->rect().center();
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at,
                                     log_->viewport()->mapToGlobal(at));
        QApplication::sendEvent(log_->viewport(), &rightClick);
        EXPECT_EQ(items, 1);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu stayed open";
        return seen;
    }

private:
    QListWidget* log_;
};

TEST_F(GuiReadBackItem, IsSetForTheSessionAndUsedByTheNextConversion) {
    LogMenu menu(Log());
    const SeenItem first = menu.Open(true);
    EXPECT_EQ(first.text, QString::fromUtf8(ReadBackMenuItem));
    EXPECT_TRUE(first.checkable);
    EXPECT_FALSE(first.checked) << "off when the window opens";
    EXPECT_TRUE(first.enabled);
    EXPECT_TRUE(first.closedByClick);
    EXPECT_TRUE(window.Behaviour().ReadsBack());
    // Esc closes the menu and changes nothing.
    EXPECT_TRUE(menu.Open(false).checked);
    EXPECT_TRUE(window.Behaviour().ReadsBack());

    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    ChooseNext(QString::fromStdString(dir.Path("game.obb")));
    Click("cmdSelectFile0");
    EXPECT_TRUE(LogLines().contains("Reading back 'DATA_ANDROID.WAD' from the disk..."))
        << LogLines().join('\n').toStdString();
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));

    EXPECT_TRUE(menu.Open(true).checked);
    EXPECT_FALSE(window.Behaviour().ReadsBack());
    EXPECT_TRUE(menu.Open(true).enabled);

    frmKuzo next;
    next.Form_Load();
    EXPECT_FALSE(next.Behaviour().ReadsBack());
}

TEST_F(GuiReadBackItem, IsDisabledDuringAConversion) {
    ChooseNext(QString::fromStdString(BigObb("game.obb")));
    ASSERT_NE(HoldTheNextCopy([&] { QTest::mouseClick(Button("cmdSelectFile0"), Qt::LeftButton); }),
              nullptr);
    const SeenItem during = LogMenu(Log()).Open(true);
    EXPECT_FALSE(during.enabled);
    EXPECT_FALSE(during.closedByClick);
    EXPECT_FALSE(window.Behaviour().ReadsBack());
    ReleaseTheCopy();
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
}

} // namespace

} // namespace kuzo::ui::test
