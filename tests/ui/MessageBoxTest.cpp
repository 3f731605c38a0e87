// Each message box of the conversions as the window shows it, and how it answers; a box of a long
// name within the screen.
#include "convert/EditionStep.h"
#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cstdlib>

namespace kuzo::ui::test {

namespace {

// One message for ShowBox with what its box must show and answer. The rows fill the fields by
// position, so a field added or moved here has to be added or moved in each row too.
struct BoxRow {
    const char* name;
    Message message;
    // What the box shows.
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    // A message with an empty title expects "Kuzo" here, as the row LogLineWithoutTitle shows.
    QString title;
    // Enter takes the default; closing the box changes least.
    Answer onEnter;
    // Differs from onEnter where the default button would change something: for OverwriteOfTheObb
    // Enter gives Yes and closing No, for Edition Enter gives Yes and closing Cancel. With OK
    // alone both give Ok.
    Answer onClose;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BoxRow; a failure then names the row instead of dumping its bytes.
void PrintTo(const BoxRow& row, std::ostream* out) {
    *out << row.name;
}

const QMessageBox::StandardButtons YesNo = QMessageBox::Yes | QMessageBox::No;

class GuiMessageBox : public WindowTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(GuiMessageBox, ShowsTheMessageAsPlainTextAndEnterTakesTheDefault) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // The script has to be in place before ShowBox, which returns only once the box has been
    // answered.
    modals.Then(PressInBox(seen, Qt::Key_Return));
    EXPECT_EQ(window.ShowBox(row.message), row.onEnter);
    // An assertion rather than an expectation, because seen[0] below would read past the end of an
    // empty vector.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, row.text);
    EXPECT_EQ(seen[0].buttons, row.buttons);
    EXPECT_EQ(seen[0].icon, row.icon);
    EXPECT_EQ(seen[0].defaultButton, row.defaultButton);
    EXPECT_EQ(seen[0].title, row.title);
    // As rich text, the "<b>" in the FailureReport row would be taken as a tag and vanish from the
    // path.
    EXPECT_EQ(seen[0].format, Qt::PlainText);
}

TEST_P(GuiMessageBox, ClosedByItsCloseButtonOrEscAnswersWhatChangesLeast) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // Both ways of closing are tried on a box of their own, and both add to the same vector, hence
    // the 2 at the end.
    modals.Then(CloseBox(seen));
    EXPECT_EQ(window.ShowBox(row.message), row.onClose);
    modals.Then(PressInBox(seen, Qt::Key_Escape));
    EXPECT_EQ(window.ShowBox(row.message), row.onClose);
    EXPECT_EQ(seen.size(), 2U);
}

// The two overwrite rows differ in their default: DefaultButton::Second makes Enter answer No,
// First makes it answer Yes. Each text is given twice because the "\r\n" of a message is shown as
// "\n".
INSTANTIATE_TEST_SUITE_P(
    Boxes, GuiMessageBox,
    ::testing::Values(
        BoxRow{"FailureReport",
               {"Error #21 on Kuzo\r\ncannot open '/a/<b>' for writing: Is a directory",
                Buttons::Ok, Icon::Error, DefaultButton::First, "Something went wrong!"},
               "Error #21 on Kuzo\ncannot open '/a/<b>' for writing: Is a directory",
               QMessageBox::Ok,
               QMessageBox::Critical,
               QMessageBox::Ok,
               "Something went wrong!",
               Answer::Ok,
               Answer::Ok},
        BoxRow{"OverwriteOfTheWad",
               {"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?", Buttons::YesNo,
                Icon::Question, DefaultButton::Second, "Overwrite"},
               "DATA_ANDROID.WAD\n\nFile already exist, overwrite?",
               YesNo,
               QMessageBox::Question,
               QMessageBox::No,
               "Overwrite",
               Answer::No,
               Answer::No},
        BoxRow{"OverwriteOfTheObb",
               {"main.obb\r\n\r\nFile already exist, overwrite?", Buttons::YesNo, Icon::Question,
                DefaultButton::First, "Overwrite"},
               "main.obb\n\nFile already exist, overwrite?",
               YesNo,
               QMessageBox::Question,
               QMessageBox::Yes,
               "Overwrite",
               Answer::Yes,
               Answer::No},
        BoxRow{"Edition", EditionQuestion(),
               QString::fromStdString(EditionQuestion().text).replace("\r\n", "\n"),
               YesNo | QMessageBox::Cancel, QMessageBox::Warning, QMessageBox::Yes,
               "Set WAD file name", Answer::Yes, Answer::Cancel},
        BoxRow{"LogLineWithoutTitle",
               {"This program can:", Buttons::Ok, Icon::None, DefaultButton::First, ""},
               "This program can:",
               QMessageBox::Ok,
               QMessageBox::NoIcon,
               QMessageBox::Ok,
               "Kuzo",
               Answer::Ok,
               Answer::Ok}),
    kuzo::test::RowName());

// Ctrl+C copies the whole text when nothing of it is selected, as a message box does.
TEST_F(WindowTest, GuiMessageBoxCopiesItsTextOnCtrlC) {
    QString copied;
    modals.Then([&](QDialog& box) {
        // Emptied first, so that text left from earlier cannot pass for the copy.
        QApplication::clipboard()->clear();
        // The key goes to whichever control has the focus when the box opens, since a user would
        // press Ctrl+C without clicking anything first.
        QTest::keyClick(box.focusWidget(), Qt::Key_C, Qt::ControlModifier);
        copied = QApplication::clipboard()->text();
        box.reject();
    });
    window.ShowBox({"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?", Buttons::YesNo,
                    Icon::Question, DefaultButton::Second, "Overwrite"});
    EXPECT_EQ(copied, "DATA_ANDROID.WAD\n\nFile already exist, overwrite?");
}

// A name of 200 characters without a space, as an obb may store it.
const std::string LongName = std::string(196, 'W') + ".WAD";

struct LongNameRow {
    const char* name;
    Message message;
    int points; // the desktop's font
};

void PrintTo(const LongNameRow& row, std::ostream* out) {
    *out << row.name;
}

// Whether the widget shows its whole text within its own size, however it wraps it.
bool ShowsItsTextWhole(const QWidget& widget) {
    // A scroll range of 0 means that no line lies outside the view; the laid-out height of the
    // document is compared with the viewport as well.
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) {
        return text->verticalScrollBar()->maximum() == 0 &&
               text->document()->size().height() <= text->viewport()->height();
    }
    // heightForWidth gives the height that the wrapped text needs at the label's present width. An
    // empty label or one without word wrap counts as whole.
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        return label->text().isEmpty() || !label->wordWrap() ||
               label->heightForWidth(label->width()) <= label->height();
    }
    // Other widgets, such as the button row, are judged only by their place in the box.
    return true;
}

class GuiBoxOfALongName : public WindowTest, public ::testing::WithParamInterface<LongNameRow> {};

// A box never is wider or higher than the screen's available room, and it shows its whole text:
// a long name wraps inside the name, and the question after it stays in view, beside the icon and
// above the buttons. CTest runs these once more at 1.5 x scaling on an 800 x 600 screen
// (QT_SCALE_FACTOR), and KUZO_TEST_SCALE names the scale that they expect.
TEST_P(GuiBoxOfALongName, FitsTheScreenAndShowsItsTextWhole) {
    const LongNameRow& row = GetParam();
    // Without the variable the test runs at whatever scale the screen has. With it, a scale that
    // was not applied ends the test before anything is measured.
    if (const char* scale = std::getenv("KUZO_TEST_SCALE")) {
        ASSERT_DOUBLE_EQ(window.screen()->devicePixelRatio(), std::atof(scale));
    }
    // Set before the box is built, and named so that it lives until the box has been measured.
    const ApplicationFont font(row.points);
    bool seen = false;
    modals.Then([&](QDialog& box) {
        seen = true;
        const QRect screen = window.screen()->availableGeometry();
        const QRect outer = box.frameGeometry();
        EXPECT_TRUE(screen.contains(outer))
            << ::testing::PrintToString(outer) << " on " << ::testing::PrintToString(screen);
        const QRect inside = box.rect();
        QList<QRect> places;
        // Direct children only: their geometry is in the box's own coordinates, as is box.rect(),
        // while a deeper widget's is relative to its own parent.
        for (QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->isVisible()) {
                continue;
            }
            EXPECT_TRUE(inside.contains(child->geometry()))
                << child->metaObject()->className() << " is cut off by the box's edge";
            EXPECT_TRUE(ShowsItsTextWhole(*child))
                << child->metaObject()->className() << " cuts its text off";
            // Each visible child is compared with those before it, so every pair is checked once.
            for (const QRect& other : places) {
                EXPECT_FALSE(other.intersects(child->geometry()))
                    << child->metaObject()->className() << " covers another part";
            }
            places << child->geometry();
        }
        const auto* text = box.findChild<QTextEdit*>();
        ASSERT_NE(text, nullptr) << "a text that wraps inside a word";
        EXPECT_EQ(text->toPlainText(),
                  QString::fromStdString(row.message.text).replace("\r\n", "\n"));
        // Lines are counted per paragraph, not in total: the Replace text has three paragraphs
        // (name, blank, question), so a total would exceed 1 even with the name unwrapped.
        int mostLines = 0;
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
            mostLines = std::max(mostLines, block.layout()->lineCount());
        }
        EXPECT_GT(mostLines, 1) << "the name is not wrapped";
        box.reject();
    });
    window.ShowBox(row.message);
    // The checks above run only inside the script, so without a box they would all be skipped
    // unnoticed.
    EXPECT_TRUE(seen) << "no box was shown";
}

// Callers end the names with "\r\n"; together with the one added here that leaves a blank line
// before the question.
Message Overwrite(const std::string& names) {
    return {names + "\r\nFile already exist, overwrite?", Buttons::YesNo, Icon::Question,
            DefaultButton::Second, "Overwrite"};
}

// Built from LongName when the program starts, so it has to stay below it: globals of one file are
// initialised in the order they are written.
const Message FailureOfALongName{
    "Error #13 on Kuzo\r\ncannot open '/home/a/" + LongName + "' for writing: Permission denied",
    Buttons::Ok, Icon::Error, DefaultButton::First, "Something went wrong!"};

// ReplaceOfAWadAndItsScripts stacks three long names, of 200, 211 and 209 characters, so the
// wrapped text needs the most height.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GuiBoxOfALongName,
    ::testing::Values(LongNameRow{"Replace", Overwrite(LongName + "\r\n"), 9},
                      LongNameRow{"ReplaceAtSixteenPoints", Overwrite(LongName + "\r\n"), 16},
                      LongNameRow{"ReplaceOfAWadAndItsScripts",
                                  Overwrite(LongName + "\r\n" + LongName + ".unpack.bat\r\n" +
                                            LongName + ".pack.bat\r\n"),
                                  9},
                      LongNameRow{"Failure", FailureOfALongName, 9}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
