// Each message box of the conversions as the real QMessageBox shows it, and how it answers.
#include "convert/EditionStep.h"
#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"

namespace kuzo::ui::test {

namespace {

struct BoxRow {
    const char* name;
    // What the test hands to ShowBox. The fields below it, down to the title, are compared with
    // what the modal script noted from the open box.
    Message message;
    // What the box shows.
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton defaultButton;
    QString title;
    // Enter takes the default; closing the box changes least.
    Answer onEnter;
    // Differs from onEnter where the default is not the choice that changes least: in the Edition
    // row Enter answers Yes and closing answers Cancel, and in OverwriteOfTheObb they are Yes and
    // No.
    Answer onClose;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const BoxRow& row, std::ostream* out) {
    *out << row.name;
}

const QMessageBox::StandardButtons YesNo = QMessageBox::Yes | QMessageBox::No;

// Both tests below run for every row, so the five rows make ten tests.
class GuiMessageBox : public WindowTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(GuiMessageBox, ShowsTheMessageAsPlainTextAndEnterTakesTheDefault) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // Queued before ShowBox, which does not return until the box is answered: the answer has to
    // come from the script's timer, inside the box's own event loop.
    modals.Then(PressInBox(seen, Qt::Key_Return));
    EXPECT_EQ(window.ShowBox(row.message), row.onEnter);
    // An ASSERT, because the lines below read seen[0], which does not exist if no box was noted.
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, row.text);
    EXPECT_EQ(seen[0].buttons, row.buttons);
    EXPECT_EQ(seen[0].icon, row.icon);
    EXPECT_EQ(seen[0].defaultButton, row.defaultButton);
    EXPECT_EQ(seen[0].title, row.title);
    // Plain text keeps the "<b>" in FailureReport's path visible as typed; read as markup, it
    // would vanish from the path.
    EXPECT_EQ(seen[0].format, Qt::PlainText);
}

TEST_P(GuiMessageBox, ClosedByItsCloseButtonOrEscAnswersWhatChangesLeast) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // The same message is shown twice, first closed by close() and then by Esc. Both actions note
    // into the same vector, so it holds two boxes at the end.
    modals.Then(CloseBox(seen));
    EXPECT_EQ(window.ShowBox(row.message), row.onClose);
    modals.Then(PressInBox(seen, Qt::Key_Escape));
    EXPECT_EQ(window.ShowBox(row.message), row.onClose);
    EXPECT_EQ(seen.size(), 2U);
}

// Messages carry "\r\n" and the box is expected to show "\n". DefaultButton::Second picks the
// second of Yes and No, so Enter in OverwriteOfTheWad answers No. The Edition row takes its text
// from EditionQuestion() itself, so a new wording needs no change here, while its buttons, icon,
// default and title are fixed values. An empty title is expected to show as "Kuzo".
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

} // namespace

} // namespace kuzo::ui::test
