// The window while it converts: the copy runs on its own thread, so the window repaints, shows how
// far the copy has come, and takes no click, key or drop until the end. Files given to the program
// or dropped onto it are converted as if chosen in their mode's dialog.
#include "convert/ConversionState.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/support/FolderListing.h"
#include "tests/ui/WindowTest.h"
#include "ui/AboutText.h"
#include "ui/qt/MessageBox.h"

#include <QApplication>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace kuzo::ui::test {

namespace {

QString Caption() {
    return QString::fromStdString(TitleWithVersion());
}

// Drops the files on the window as a file manager would; whether the window took the drop.
bool Drop(QWidget& window, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    }
    data.setUrls(urls);
    const QPoint at = window.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

using GuiLiveWindow = WindowTest;

TEST_F(GuiLiveWindow, StaysAliveAndTakesNoInputWhileTheCopyRuns) {
    ChooseNext(QString::fromStdString(BigObb("game.obb")));

    kuzo::test::HoldingHost* copy =
        HoldTheNextCopy([&] { QTest::mouseClick(Button("cmdSelectFile0"), Qt::LeftButton); });
    ASSERT_NE(copy, nullptr);

    const QString percent = QString::number(std::uint64_t{CopyChunkSize} * 100 / HeldWadSize);
    EXPECT_EQ(window.windowTitle(), Caption() + " - " + percent + "%");
    EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    // The lines logged so far are shown while the copy runs, not all at once at its end.
    const QStringList logWhileHeld = LogLines();
    EXPECT_TRUE(logWhileHeld.contains("WAD header detected"))
        << logWhileHeld.join('\n').toStdString();
    EXPECT_TRUE(kuzo::test::NotEnded(logWhileHeld));
    PaintCounter paints;
    Log()->viewport()->installEventFilter(&paints);
    Log()->viewport()->update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }));

    for (const char* name : {"cmdSelectFile0", "cmdSelectFile1", "cmdHelp"}) {
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    }
    QTest::mouseClick(Button("cmdHelp"), Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_FALSE(Drop(window, {dir.Path("game.obb")}));
    QCoreApplication::processEvents();
    EXPECT_EQ(LogLines(), logWhileHeld);

    copy->Release();
    WaitForTheConversion();
    EXPECT_EQ(window.windowTitle(), Caption());
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
    EXPECT_EQ(kuzo::test::ReadFile(dir.Path("DATA_ANDROID.WAD")),
              kuzo::test::WadBytes(HeldWadSize));
    for (const char* name : {"cmdSelectFile0", "cmdSelectFile1", "cmdHelp"}) {
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
    }
    // Nothing clicked during the copy took effect after it.
    EXPECT_EQ(dialogs.size(), 1U);
}

// The close button during the copy stops it as Ctrl-C stops kuzo-cli: the older WAD stays as it
// was, nothing of the new one stays, and the window closes at the conversion's end.
TEST_F(GuiLiveWindow, ACloseDuringTheCopyStopsItKeepsTheOldFileAndThenCloses) {
    kuzo::test::WriteFile(dir.Path("DATA_ANDROID.WAD"), std::string("old"));
    ChooseNext(QString::fromStdString(BigObb("game.obb")));
    modals.Then([](QDialog& overwriteQuestion) {
        qobject_cast<MessageBox*>(&overwriteQuestion)->button(QMessageBox::Yes)->click();
    });

    ASSERT_NE(HoldTheNextCopy([&] { QTest::mouseClick(Button("cmdSelectFile0"), Qt::LeftButton); }),
              nullptr);
    window.close();
    EXPECT_TRUE(window.isVisible()) << "closed before the conversion had stopped";
    WaitForTheConversion();

    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(kuzo::test::NotEnded(LogLines()));
    EXPECT_EQ(kuzo::test::ReadText(dir.Path("DATA_ANDROID.WAD")), "old");
    EXPECT_EQ(kuzo::test::Listing(dir.Dir()),
              (std::vector<std::string>{"DATA_ANDROID.WAD", "game.obb"}));
}

struct FileRow {
    const char* name;
    const char* fileName;
    bool dropped; // dropped onto the window, or given to the program
    ConvMode mode;
    const char* output;
};

void PrintTo(const FileRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiFileFromTheDesktop : public GuiLiveWindow,
                              public ::testing::WithParamInterface<FileRow> {};

// Converted as if chosen in the mode's dialog: the next click of that button offers the file.
TEST_P(GuiFileFromTheDesktop, IsConvertedInTheModeOfItsName) {
    const FileRow& row = GetParam();
    const std::string path = dir.Path(row.fileName);
    const Bytes wad = kuzo::test::WadBytes(4096);
    kuzo::test::WriteFile(path, row.mode == ObbToWadMode ? ObbHolding(wad) : wad);

    if (row.dropped) {
        EXPECT_TRUE(Drop(window, {path}));
    } else {
        window.OpenFiles({path});
    }
    WaitForTheConversion();

    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
    EXPECT_TRUE(kuzo::test::Exists(dir.Path(row.output)));
    const ConversionState& state = window.Behaviour().State();
    EXPECT_EQ(state.SourcePath[row.mode], path);
    EXPECT_EQ(state.SourceTitle[row.mode], row.fileName);
    EXPECT_EQ(state.SourceDir[row.mode], dir.Dir());
    ChooseNext(std::nullopt);
    Click(row.mode == ObbToWadMode ? "cmdSelectFile0" : "cmdSelectFile1");
    EXPECT_EQ(dialogs.back().FileName, path);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuiFileFromTheDesktop,
    ::testing::Values(FileRow{"ObbGiven", "game.obb", false, ObbToWadMode, "DATA_ANDROID.WAD"},
                      FileRow{"ObbDropped", "GAME.OBB", true, ObbToWadMode, "DATA_ANDROID.WAD"},
                      FileRow{"WadGiven", "DATA_ANDROID.WAD", false, WadToObbMode,
                              "main.___.com.tarnwhistle.android.obb"},
                      FileRow{"WadDropped", "DATA_ANDROID.WAD", true, WadToObbMode,
                              "main.___.com.tarnwhistle.android.obb"}),
    kuzo::test::RowName());

struct SeveralRow {
    const char* name;
    bool dropped; // else given on the command line
    QString box;
};

void PrintTo(const SeveralRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiSeveralFilesFromTheDesktop : public GuiLiveWindow,
                                      public ::testing::WithParamInterface<SeveralRow> {};

TEST_P(GuiSeveralFilesFromTheDesktop, ConvertNoneAndABoxSaysSoInTheWordsOfHowTheyCame) {
    const SeveralRow& row = GetParam();
    kuzo::test::WriteFile(dir.Path("a.obb"), ObbHolding(kuzo::test::WadBytes(64)));
    kuzo::test::WriteFile(dir.Path("b.obb"), ObbHolding(kuzo::test::WadBytes(64)));
    const QStringList log = LogLines();
    std::vector<SeenBox> boxes;
    modals.Then(PressInBox(boxes, Qt::Key_Return));

    if (row.dropped) {
        Drop(window, {dir.Path("a.obb"), dir.Path("b.obb")});
    } else {
        window.OpenFiles({dir.Path("a.obb"), dir.Path("b.obb")});
    }

    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].text, row.box);
    EXPECT_EQ(LogLines(), log);
    EXPECT_EQ(window.Behaviour().State().SourcePath[ObbToWadMode], "");
    EXPECT_EQ(kuzo::test::Listing(dir.Dir()), (std::vector<std::string>{"a.obb", "b.obb"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, GuiSeveralFilesFromTheDesktop,
    ::testing::Values(
        SeveralRow{"Dropped", true,
                   "Drop one file at a time: 2 files were dropped, and none was converted."},
        SeveralRow{"Given", false,
                   "Give one file at a time: 2 files were given, and none was converted."}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
