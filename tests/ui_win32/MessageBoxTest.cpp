// Each message box of the conversions and of the window as MessageBoxW shows it, and how it
// answers.
#include "convert/EditionStep.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"
#include "ui/win32/DisplayText.h"

namespace kuzo::ui::win32::test {

namespace {

// Each row pairs a message with what its box must show and with the answers that Enter and the
// close button must give. Both tests queue a handler in boxes and then call ShowBox, which returns
// the answer that the handler brought about. The handler also records the box in seen, because the
// box is gone by the time the expectations run.
struct BoxRow {
    const char* name;
    Message message;
    // What the box shows.
    std::wstring text;
    // Compared as a vector, so the order counts as well as the set of buttons.
    std::vector<int> buttons;
    LPCWSTR icon; // the system's icon, or nullptr for none
    // The button's id, not its position: DefaultButton::Second on a Yes/No box is IDNO.
    int defaultButton;
    std::wstring title;
    // Enter takes the default. The close button answers what changes least: Cancel, No, or the
    // lone OK. Windows greys it on a Yes/No box, which only Yes or No can close; Wine does not.
    Answer onEnter;
    Answer onClose;
};

void PrintTo(const BoxRow& row, std::ostream* out) {
    *out << row.name;
}

// The system's icons are shared, so loading one again gives the same handle. That lets the test
// compare handles, and nothing here has to destroy them.
HICON SystemIcon(LPCWSTR icon) {
    return icon != nullptr ? ::LoadIconW(nullptr, icon) : nullptr;
}

// Serves both as the buttons expected in the overwrite rows and as the mark of the one kind of box
// that may refuse to close.
const std::vector<int> YesNo{IDYES, IDNO};

class GuiWin32MessageBox : public WindowTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(GuiWin32MessageBox, ShowsTheMessageAndEnterTakesTheDefault) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // Queued before ShowBox, which does not return until the box is answered.
    boxes.Then(PressEnterInBox(seen));
    EXPECT_EQ(window.ShowBox(row.message), row.onEnter);
    // Stops the test here if no box was recorded, since the lines below read seen[0].
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, row.text);
    EXPECT_EQ(seen[0].buttons, row.buttons);
    EXPECT_EQ(seen[0].icon, SystemIcon(row.icon));
    EXPECT_EQ(seen[0].defaultButton, row.defaultButton);
    EXPECT_EQ(seen[0].title, row.title);
}

TEST_P(GuiWin32MessageBox, TheCloseButtonAnswersWhatChangesLeast) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // Noted while the box is open, for the check after ShowBox has returned.
    bool closable = false;
    boxes.Then([&](HWND box) {
        closable = CanBeClosed(box);
        if (closable) {
            CloseBox(seen)(box);
        } else {
            // A greyed close button leaves No as the way out. The Yes/No rows expect No in
            // onClose, so the same row holds whether or not the system greys the button:
            // OverwriteOfTheObb gives Yes on Enter and No here.
            PressInBox(seen, IDNO)(box);
        }
    });
    EXPECT_EQ(window.ShowBox(row.message), row.onClose);
    EXPECT_EQ(seen.size(), 1U);
    // A box with a lone OK or with a Cancel button must be closable, so a greyed button on the
    // Edition row, for example, fails.
    if (!closable) {
        EXPECT_EQ(row.buttons, YesNo) << "only a Yes/No box has its close button greyed";
    }
}

// The last row shows how bytes are displayed: 0x1B becomes U+241B, which is 0x2400 + 0x1B, and
// 0xE9 becomes U+00E9. The line break in the text is kept, while the one in the title becomes the
// visible U+240A. The row before it has an empty title, for which the box shows "Kuzo".
INSTANTIATE_TEST_SUITE_P(
    Boxes, GuiWin32MessageBox,
    ::testing::Values(
        BoxRow{"FailureReport",
               {"Error #5 on Kuzo\r\ncannot open 'C:\\a\\<b>' for writing: Access is denied.",
                Buttons::Ok, Icon::Error, DefaultButton::First, "Something went wrong!"},
               L"Error #5 on Kuzo\r\ncannot open 'C:\\a\\<b>' for writing: Access is denied.",
               {IDOK},
               IDI_HAND,
               IDOK,
               L"Something went wrong!",
               Answer::Ok,
               Answer::Ok},
        BoxRow{"OverwriteOfTheWad",
               {"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?", Buttons::YesNo,
                Icon::Question, DefaultButton::Second, "Overwrite"},
               L"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?",
               YesNo,
               IDI_QUESTION,
               IDNO,
               L"Overwrite",
               Answer::No,
               Answer::No},
        BoxRow{"OverwriteOfTheObb",
               {"main.obb\r\n\r\nFile already exist, overwrite?", Buttons::YesNo, Icon::Question,
                DefaultButton::First, "Overwrite"},
               L"main.obb\r\n\r\nFile already exist, overwrite?",
               YesNo,
               IDI_QUESTION,
               IDYES,
               L"Overwrite",
               Answer::Yes,
               Answer::No},
        BoxRow{"Edition",
               EditionQuestion(),
               DisplayMessage(EditionQuestion().text),
               {IDYES, IDNO, IDCANCEL},
               IDI_EXCLAMATION,
               IDYES,
               L"Set WAD file name",
               Answer::Yes,
               Answer::Cancel},
        BoxRow{"LogLineWithoutTitle",
               {"This program can:", Buttons::Ok, Icon::None, DefaultButton::First, ""},
               L"This program can:",
               {IDOK},
               nullptr,
               IDOK,
               L"Kuzo",
               Answer::Ok,
               Answer::Ok},
        BoxRow{
            "NameWithControlBytes",
            {"DATA\x1B[2J\r\n.WAD\xE9", Buttons::Ok, Icon::Warning, DefaultButton::First, "Kuzo\n"},
            L"DATA\u241B[2J\r\n.WAD\u00E9",
            {IDOK},
            IDI_EXCLAMATION,
            IDOK,
            L"Kuzo\u240A",
            Answer::Ok,
            Answer::Ok}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::win32::test
