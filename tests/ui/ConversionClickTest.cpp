// Whole conversions through the window on real files, with only the dialog's choice scripted: the
// log line for line, the files written, Cancel, the failure box and the busy pointer.
#include "formats/Edition.h"
#include "tests/support/ConversionTest.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"
#include "ui/qt/MessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <filesystem>

namespace kuzo::ui::test {

namespace {

// Makes expected lines comparable with LogLines(), in the same order. The bytes are read as UTF-8,
// so a line with a Latin-1 byte has to be given as a QString literal instead.
QStringList Shown(const std::vector<std::string>& lines) {
    QStringList shown;
    for (const std::string& line : lines) {
        shown << QString::fromStdString(line);
    }
    return shown;
}

QString Q(const std::string& path) {
    return QString::fromStdString(path);
}

using GuiConversion = WindowTest;

// One extraction: storedName goes into the obb, writtenName is the file expected on disk and log
// is the whole log. The two names differ when the stored one has a character that a file name may
// not have.
struct ExtractionRow {
    const char* name;
    std::string storedName;
    std::string writtenName;
    QStringList log;
};

// GoogleTest finds this by the row's namespace and prints the name in a failure, instead of the
// bytes of the struct.
void PrintTo(const ExtractionRow& row, std::ostream* out) {
    *out << row.name;
}

// WindowTest is already a GoogleTest fixture, so the row comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GuiExtraction : public GuiConversion, public ::testing::WithParamInterface<ExtractionRow> {};

TEST_P(GuiExtraction, WritesTheWadAndItsScriptsAndLogsEveryLine) {
    const ExtractionRow& row = GetParam();
    const Bytes wad = WadBytes(100);
    WriteFile(dir.Path("game.obb"), ObbHolding(wad, row.storedName));
    // Queued before the click, because the click opens the dialog that takes this choice.
    ChooseNext(Q(dir.Path("game.obb")));
    Click("cmdSelectFile0");

    // The whole log is compared, so the About text shown at the start has to be gone.
    EXPECT_EQ(LogLines(), row.log);
    EXPECT_EQ(ReadFile(dir.Path(row.writtenName)), wad);
    EXPECT_TRUE(kuzo::test::Exists(dir.Path(row.writtenName + ".unpack.bat")));
    EXPECT_TRUE(kuzo::test::Exists(dir.Path(row.writtenName + ".pack.bat")));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

const QStringList WadEnd{"WAD header detected", "Batch files are created", "End"};

// In the second row the stored name has nine bytes, so "FName len" is 9 and "Header len" is 24 + 9
// = 33. Byte 0x01 becomes an underscore in the written name, while 0xE9 stays. The 100 in both
// rows has to match the WadBytes(100) of the test.
INSTANTIATE_TEST_SUITE_P(
    StoredNames, GuiExtraction,
    ::testing::Values(
        ExtractionRow{"Plain", "DATA_ANDROID.WAD", "DATA_ANDROID.WAD",
                      Shown(kuzo::test::HeaderLines("DATA_ANDROID.WAD", 100)) + WadEnd},
        // A Latin-1 byte shows as its character, a control byte as its picture.
        ExtractionRow{"LatinAndControlBytes", "caf\xE9\x01.wad", "caf\xE9_.wad",
                      QStringList{"Leading: 1", "(probably) Entry count: 1 (only one is supported)",
                                  "FName len: 9", "Non allowed character (1) in file name",
                                  "Replaced with underscore...",
                                  QStringLiteral("FName from file: caf\u00e9\u2401.wad"),
                                  QStringLiteral("FName: caf\u00e9_.wad"), "Header len: 33",
                                  "Data len: 100", "FF FF FF FF"} +
                          WadEnd}),
    kuzo::test::RowName());

// The way back, from a WAD to an obb. The name DATA_ANDROID.WAD settles the edition by itself, so
// no answer to a question is queued here.
TEST_F(GuiConversion, BuildWritesTheObbOfTheEditionAndLogsEveryLine) {
    const Bytes wad = WadBytes(64);
    WriteFile(dir.Path("DATA_ANDROID.WAD"), wad);
    ChooseNext(Q(dir.Path("DATA_ANDROID.WAD")));
    Click("cmdSelectFile1");

    const std::string obbName = FullEditionObbName();
    // A WAD of 64 bytes is below the expected size, so the warning belongs to the log; the build
    // still goes on to its end.
    EXPECT_EQ(LogLines(),
              (QStringList{"WAD header detected", "FULL / PROMO version WAD file name", Q(obbName),
                           "->DATA_ANDROID.WAD<-", "64 Bytes to copy", "Copy done",
                           "Rename the file to match your version!",
                           "WARNING: WAD file size smaller than expected",
                           Q("On the device it goes into Android/obb/" +
                             std::string(FindEdition(Edition::FullPromo)->packageId) + "/"),
                           "End"}));
    // ObbHolding stores DATA_ANDROID.WAD by default, so this compares the name in the header along
    // with the payload.
    EXPECT_EQ(ReadFile(dir.Path(obbName)), ObbHolding(wad));
}

// One answer to the edition question: the button pressed, the obb file that has to appear and the
// name stored inside it.
struct EditionRow {
    const char* name;
    QMessageBox::StandardButton answer;
    std::string obbName;
    std::string storedName;
};

void PrintTo(const EditionRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiEditionQuestion : public GuiConversion,
                           public ::testing::WithParamInterface<EditionRow> {};

// The answer changes the name that the obb stores; the next dialog offers the file that was chosen.
TEST_P(GuiEditionQuestion, ComesWhileBusyAndTheNextDialogOffersTheChosenFile) {
    const EditionRow& row = GetParam();
    WriteFile(dir.Path("custom.wad"), WadBytes(64));
    ChooseNext(Q(dir.Path("custom.wad")));
    QStringList titles;
    // Starts as the arrow, so that the check for the wait pointer fails if the question never
    // comes.
    Qt::CursorShape pointerDuringQuestion = Qt::ArrowCursor;
    // Runs while the question is open and the conversion waits for it, the one moment when the
    // busy pointer can be seen. The cast to a reference throws if another kind of dialog appears.
    modals.Then([&](QDialog& dialog) {
        pointerDuringQuestion = window.cursor().shape();
        auto& box = dynamic_cast<MessageBox&>(dialog);
        titles << box.windowTitle();
        box.button(row.answer)->click();
    });
    Click("cmdSelectFile1");

    EXPECT_EQ(titles, QStringList{"Set WAD file name"});
    EXPECT_EQ(pointerDuringQuestion, Qt::WaitCursor);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(ReadFile(dir.Path(row.obbName)), ObbHolding(WadBytes(64), row.storedName));

    // Cancelling is enough here: the dialog is recorded with the name that it offered, and nothing
    // is converted a second time.
    ChooseNext(std::nullopt);
    Click("cmdSelectFile1");
    EXPECT_EQ(dialogs.back().FileName, dir.Path("custom.wad"));
}

// Cancel does not stop the build. It stores the chosen file's own name in capitals, custom.wad as
// CUSTOM.WAD, and writes the obb under a name of its own for unrecognized WADs.
INSTANTIATE_TEST_SUITE_P(
    Answers, GuiEditionQuestion,
    ::testing::Values(EditionRow{"YesIsTheFullEdition", QMessageBox::Yes, FullEditionObbName(),
                                 "DATA_ANDROID.WAD"},
                      EditionRow{"NoIsTheFreeEdition", QMessageBox::No, FreeEditionObbName(),
                                 "DATA_ANDROID_FREE.WAD"},
                      EditionRow{"CancelKeepsTheName", QMessageBox::Cancel,
                                 "wad_with_unrecognized_name.obb", "CUSTOM.WAD"}),
    kuzo::test::RowName());

// A conversion that logs more lines than the list shows ends with its last line in view.
TEST_F(GuiConversion, AfterALongConversionTheLastLineIsInView) {
    // Each control byte of the stored name is logged and replaced: two lines each.
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(64), std::string(20, '\x01') + ".WAD"));
    // Twenty control bytes at two lines each put 40 lines into the log besides the usual ones.
    ChooseNext(Q(dir.Path("game.obb")));
    Click("cmdSelectFile0");

    ASSERT_TRUE(kuzo::test::Ended(LogLines()));
    // Lets pending layout and scroll events run before positions are read.
    QCoreApplication::processEvents();
    // The rectangles are relative to the viewport: an item scrolled off the top has a negative
    // bottom edge.
    const QRect first = Log()->visualItemRect(Log()->item(0));
    const QRect last = Log()->visualItemRect(Log()->item(Log()->count() - 1));
    // Guards the test itself: in a list tall enough for every line, the last one would be in view
    // without any scrolling.
    EXPECT_LT(first.bottom(), 0) << "the first lines scrolled away";
    EXPECT_GE(last.top(), 0);
    EXPECT_LT(last.bottom(), Log()->viewport()->height()) << "the last line is in view";
}

// Cancels twice: in a fresh window, where the About text has to stay, and after a conversion,
// where its log has to stay.
TEST_F(GuiConversion, CancelLeavesTheLogTheSelectionAndThePointer) {
    ChooseNext(std::nullopt);
    Click("cmdSelectFile0");
    EXPECT_EQ(LogLines(), AboutLog());
    // Asks whether the window has a cursor of its own at all; the shape alone would be the arrow
    // in either case.
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetCursor));

    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(40)));
    ChooseNext(Q(dir.Path("game.obb")));
    Click("cmdSelectFile0");
    const QStringList log = LogLines();
    ASSERT_TRUE(kuzo::test::Ended(log));
    // The WAD dialog is cancelled first and the obb dialog last, so that dialogs.back() is the obb
    // dialog, which still has to offer game.obb.
    ChooseNext(std::nullopt);
    Click("cmdSelectFile1");
    ChooseNext(std::nullopt);
    Click("cmdSelectFile0");

    EXPECT_EQ(LogLines(), log);
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(dialogs.back().FileName, dir.Path("game.obb"));
}

TEST_F(GuiConversion, FailureShowsOneErrorBoxAndLeavesTheWindowUsable) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(40)));
    // A folder cannot be opened as a file for writing whatever rights the user has, so the failure
    // does not depend on who runs the test.
    std::filesystem::create_directory(dir.Path("DATA_ANDROID.WAD")); // in the output's way
    std::vector<SeenBox> boxes;
    // Has to be queued before the click: the box is modal and stays open until Return closes it.
    // PressInBox notes what the box showed in boxes.
    modals.Then(PressInBox(boxes, Qt::Key_Return));
    ChooseNext(Q(dir.Path("game.obb")));
    Click("cmdSelectFile0");

    // An ASSERT, because the checks below read boxes[0].
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, "Something went wrong!");
    EXPECT_EQ(boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
    // The number after this start depends on the platform, so the test leaves it open and looks
    // for the path instead.
    EXPECT_TRUE(boxes[0].text.startsWith("Error #")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains(Q(dir.Path("DATA_ANDROID.WAD"))));
    // The box's text stays in the log, on one line, once the box is closed.
    QString reportLine = boxes[0].text;
    // The box spreads its text over lines and the log joins them: "a\nb" is logged as "a: b".
    reportLine.replace("\n", ": ");
    EXPECT_EQ(LogLines(),
              Shown(kuzo::test::HeaderLines("DATA_ANDROID.WAD", 40)) + QStringList{reportLine});
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

    // With the folder out of the way the same obb has to convert, which shows that the failure did
    // not leave the buttons disabled.
    std::filesystem::remove(dir.Path("DATA_ANDROID.WAD"));
    ChooseNext(Q(dir.Path("game.obb")));
    Click("cmdSelectFile0");
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
}

struct FocusRow {
    const char* name;
    const char* button;
    bool converts; // a file is chosen; else the dialog is cancelled
};

void PrintTo(const FocusRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiFocusAfterAClick : public GuiConversion, public ::testing::WithParamInterface<FocusRow> {};

// The button is disabled while its dialog and conversion run, and the log takes the focus
// meanwhile; the button takes it back at the end, so that the keyboard goes on where it was.
TEST_P(GuiFocusAfterAClick, ReturnsToTheButtonThatWasPressed) {
    const FocusRow& row = GetParam();
    if (row.converts) {
        WriteFile(dir.Path("DATA_ANDROID.WAD"), WadBytes(64));
        ChooseNext(Q(dir.Path("DATA_ANDROID.WAD")));
    } else {
        ChooseNext(std::nullopt);
    }
    // A button needs the focus before it can get it back, and Space then presses it as from the
    // keyboard. Click is not used, so the test waits for the conversion itself.
    Button(row.button)->setFocus();
    QTest::keyClick(Button(row.button), Qt::Key_Space);
    WaitForTheConversion();
    // Proves that the key press arrived. If it were lost, the focus would never have left the
    // button and the next check would pass with nothing run.
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(QApplication::focusWidget(), Button(row.button))
        << QApplication::focusWidget()->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Clicks, GuiFocusAfterAClick,
                         ::testing::Values(FocusRow{"CancelledObbDialog", "cmdSelectFile0", false},
                                           FocusRow{"CancelledWadDialog", "cmdSelectFile1", false},
                                           FocusRow{"Build", "cmdSelectFile1", true}),
                         kuzo::test::RowName());

TEST_F(GuiConversion, ClicksThatArriveDuringAConversionAreDropped) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(40)));
    // An output that already exists makes the conversion stop and ask, which gives the test a
    // moment in the middle of it.
    WriteFile(dir.Path("DATA_ANDROID.WAD"), std::string("keep me"));
    std::vector<SeenBox> boxes;
    modals.Then([&](QDialog& overwriteQuestion) {
        // As the delayed clicks of access keys pressed just before would arrive.
        Button("cmdHelp")->click();
        Button("cmdSelectFile1")->click();
        // PressInBox returns a handler, called here directly so that the question closes after
        // both clicks. Return presses the default button, which has to be the one that declines:
        // the log ends in "Exiting..." and the file keeps its text.
        PressInBox(boxes, Qt::Key_Return)(overwriteQuestion);
    });
    ChooseNext(Q(dir.Path("game.obb")));
    Click("cmdSelectFile0");

    const QStringList declined{"File already exist...", "Exiting..."};
    // A second dialog would mean that the click on cmdSelectFile1 got through; the About text in
    // the log would mean the same for cmdHelp.
    EXPECT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(LogLines(), Shown(kuzo::test::HeaderLines("DATA_ANDROID.WAD", 40)) + declined);
    EXPECT_EQ(kuzo::test::ReadText(dir.Path("DATA_ANDROID.WAD")), "keep me");
}

} // namespace

} // namespace kuzo::ui::test
