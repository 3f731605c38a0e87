// Each message box of the conversions and of the window as MessageBoxW shows it, and how it
// answers.
#include "ui/win32/MessageBox.h"

#include "convert/EditionStep.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"
#include "ui/win32/DisplayText.h"

#include <optional>

namespace kuzo::ui::win32::test {

namespace {

// One message with everything its box must show, and the answers that ShowBox must return for
// Enter and for the close button. Both tests below run over the same rows, so a new row needs both
// answers.
struct BoxRow {
    const char* name;
    Message message;
    // What the box shows.
    std::wstring text;
    // Compared as a whole vector, so the order of the buttons counts as well as their ids.
    std::vector<int> buttons;
    LPCWSTR icon; // the system's icon, or nullptr for none
    // The button's control id, such as IDNO, not its position: DefaultButton::Second on a Yes/No
    // box is IDNO here.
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

// The system's icons are shared: loading the same one again gives the same handle. That lets a
// test compare handles, and nobody has to destroy them. Null stays null, to match a box that has
// no icon.
HICON SystemIcon(LPCWSTR icon) {
    return icon != nullptr ? ::LoadIconW(nullptr, icon) : nullptr;
}

const std::vector<int> YesNo{IDYES, IDNO};

class GuiWin32MessageBox : public WindowTest, public ::testing::WithParamInterface<BoxRow> {};

TEST_P(GuiWin32MessageBox, ShowsTheMessageAndEnterTakesTheDefault) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    // Queued first, since ShowBox returns only once the box has been answered.
    boxes.Then(PressEnterInBox(seen));
    EXPECT_EQ(window.ShowBox(row.message), row.onEnter);
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text, row.text);
    EXPECT_EQ(seen[0].buttons, row.buttons);
    EXPECT_EQ(seen[0].icon, SystemIcon(row.icon));
    EXPECT_EQ(seen[0].defaultButton, row.defaultButton);
    EXPECT_EQ(seen[0].title, row.title);
}

// Finds out from the open box whether it can be closed, and answers accordingly. The expected
// answer is the same on either path, because the rows with only Yes and No have No as their
// onClose.
TEST_P(GuiWin32MessageBox, TheCloseButtonAnswersWhatChangesLeast) {
    const BoxRow& row = GetParam();
    std::vector<SeenBox> seen;
    bool closable = false;
    boxes.Then([&](HWND box) {
        closable = CanBeClosed(box);
        // CloseBox and PressInBox each return a callback, which is run here at once on this box;
        // both fill seen.
        if (closable) {
            CloseBox(seen)(box);
        } else {
            // With its close button greyed, the box needs another way to end, or ShowBox would not
            // return.
            PressInBox(seen, IDNO)(box);
        }
    });
    EXPECT_EQ(window.ShowBox(row.message), row.onClose);
    EXPECT_EQ(seen.size(), 1U);
    // A box that refuses to close is accepted only for Yes/No; a greyed close button on an OK or a
    // Yes/No/Cancel box fails here.
    if (!closable) {
        EXPECT_EQ(row.buttons, YesNo) << "only a Yes/No box has its close button greyed";
    }
}

// The two overwrite rows differ in their default: Second makes Enter answer No, First makes it
// answer Yes, while closing gives No for both. An empty title is shown as "Kuzo". In the last row
// the control byte 1B becomes the visible sign U+241B, which is 2400 + 1B, and the byte E9 becomes
// U+00E9. The line break stays in the text, but in the title its 0A becomes U+240A.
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

// Ctrl+C on the focused button copies the box's text, as a message box does.
TEST_F(WindowTest, GuiWin32MessageBoxCopiesItsTextOnCtrlC) {
    std::wstring copied;
    // The clipboard is read while the box is still open; the click on No afterwards lets ShowBox
    // return.
    boxes.Then([&](HWND box) {
        ::SendMessageW(::GetFocus(), WM_CHAR, 3, 1);
        if (::OpenClipboard(nullptr)) {
            if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
                // The text is copied out before the unlock and before the clipboard closes, as the
                // pointer is not to be used after that.
                copied = static_cast<const wchar_t*>(::GlobalLock(data));
                ::GlobalUnlock(data);
            }
            ::CloseClipboard();
        }
        ::SendMessageW(::GetDlgItem(box, IDNO), BM_CLICK, 0, 0);
    });
    window.ShowBox({"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?", Buttons::YesNo,
                    Icon::Question, DefaultButton::Second, "Overwrite"});
    // The copy must be the message's text alone: a title or button captions added to it would
    // fail.
    EXPECT_EQ(copied, L"DATA_ANDROID.WAD\r\n\r\nFile already exist, overwrite?");
}

// A name of 200 characters without a space, as an obb may store it.
const std::string LongName = std::string(196, 'W') + ".WAD";

// A message holding a very long name, with the dpi and font size at which its box has to fit the
// screen.
struct LongNameRow {
    const char* name;
    Message message;
    UINT dpi;
    int points; // the desktop's message font; 0 for Wine's own
};

void PrintTo(const LongNameRow& row, std::ostream* out) {
    *out << row.name;
}

// The height that the text takes in the control's font and width, wrapped as the box wraps it.
int WrappedHeight(HWND text) {
    // Room for 4095 characters and the NUL, then cut to the count that GetWindowTextW returns,
    // which leaves the NUL out. The longest text of the rows, three names and the question, has
    // 658 characters.
    std::wstring shown(4096, L'\0');
    shown.resize(static_cast<std::size_t>(
        ::GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
    RECT client{};
    ::GetClientRect(text, &client);
    const HDC dc = ::GetDC(text);
    const HGDIOBJ previous =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(text, WM_GETFONT, 0, 0)));
    // With DT_CALCRECT nothing is drawn: the width given here is where the lines wrap, and the
    // bottom grows from 0 to the height needed. The flags have to wrap as the control does,
    // breaking inside a word too wide for the room and leaving an ampersand as it is, or the
    // measured height would not be the control's.
    RECT room{0, 0, client.right, 0};
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &room,
                DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
    ::SelectObject(dc, previous);
    ::ReleaseDC(text, dc);
    return room.bottom;
}

// The control's rectangle in the box's client coordinates, so that it can be compared with
// GetClientRect of the box and with other controls. The rectangle is mapped from the screen as two
// points, its corners.
RECT PlaceIn(HWND box, HWND control) {
    RECT place{};
    ::GetWindowRect(control, &place);
    ::MapWindowPoints(HWND_DESKTOP, box, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Edges may coincide: a box that exactly fills the work area is inside it.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Rectangles that only touch do not overlap: one whose right is 50 and one whose left is 50 share
// no pixel, and IntersectRect then returns FALSE.
bool Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

class GuiWin32BoxOfALongName : public WindowTest,
                               public ::testing::WithParamInterface<LongNameRow> {};

// A box never is wider or higher than the monitor's work area, and it shows its whole text: a
// long name wraps inside the name, and the question after it stays in view, beside the icon and
// above the buttons.
TEST_P(GuiWin32BoxOfALongName, FitsTheWorkAreaAndShowsItsTextWhole) {
    const LongNameRow& row = GetParam();
    MoveToMonitorOfDpi(row.dpi);
    std::optional<MessageFontSize> font;
    if (row.points != 0) {
        font.emplace(window.Handle(), row.points);
    }
    // The layout checks run inside the callback, so without this flag a box that never opened
    // would let the test pass with nothing checked.
    bool seen = false;
    boxes.Then([&](HWND box) {
        seen = true;
        MONITORINFO monitor{};
        // GetMonitorInfoW fails unless the size is set beforehand.
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT outer{};
        ::GetWindowRect(box, &outer);
        // Both rectangles are in screen coordinates here; the checks of the controls below use the
        // box's own client coordinates.
        EXPECT_TRUE(Inside(outer, monitor.rcWork))
            << "the box stands at " << outer.left << "," << outer.top << " - " << outer.right << ","
            << outer.bottom;
        RECT client{};
        ::GetClientRect(box, &client);
        const HWND text = ::GetDlgItem(box, 0xFFFF);
        ASSERT_NE(text, nullptr);
        const RECT textPlace = PlaceIn(box, text);
        EXPECT_TRUE(Inside(textPlace, client)) << "the text is cut off by the box's edge";
        RECT textClient{};
        ::GetClientRect(text, &textClient);
        // Compares the height that the text needs at the control's width with the height that the
        // control has. Being inside the box is not enough, since a control too low for its text
        // would still hide the last lines, where the question stands.
        EXPECT_LE(WrappedHeight(text), textClient.bottom) << "the text is cut off at its end";
        EXPECT_GT(WrappedHeight(text), 2 * ::GetSystemMetrics(SM_CYCAPTION))
            << "the name is not wrapped";
        if (const HWND icon = ::GetDlgItem(box, 0x0440)) {
            EXPECT_TRUE(Inside(PlaceIn(box, icon), client)) << "the icon is off the box";
            EXPECT_FALSE(Overlap(PlaceIn(box, icon), textPlace));
        }
        // Tries each id that a box may have; GetDlgItem returns null for the buttons that this box
        // lacks, and they are skipped.
        for (const int id : {IDYES, IDNO, IDOK, IDCANCEL}) {
            if (const HWND button = ::GetDlgItem(box, id)) {
                EXPECT_TRUE(Inside(PlaceIn(box, button), client)) << "button " << id;
                EXPECT_FALSE(Overlap(PlaceIn(box, button), textPlace)) << "button " << id;
            }
        }
        ::SendMessageW(box, WM_COMMAND,
                       MAKEWPARAM(ButtonIdOf(EscapeAnswer(row.message.buttons)), BN_CLICKED), 0);
    });
    // Returns once the callback has sent the box the answer that Esc would give, which
    // EscapeAnswer picks from the message's buttons.
    window.ShowBox(row.message);
    EXPECT_TRUE(seen) << "no box was shown";
}

// The callers end their names with a line break of their own, so together with the one added here
// a blank line separates the names from the question.
Message Overwrite(const std::string& names) {
    return {names + "\r\nFile already exist, overwrite?", Buttons::YesNo, Icon::Question,
            DefaultButton::Second, "Overwrite"};
}

// Built from LongName, so it has to stay below it: objects at namespace scope in one source file
// are initialised in the order of their definitions.
const Message FailureOfALongName{
    "Error #13 on Kuzo\r\ncannot open 'C:\\Games\\" + LongName + "' for writing: Access is denied.",
    Buttons::Ok, Icon::Error, DefaultButton::First, "Something went wrong!"};

// The same question is tried at 96 dpi, at 144 dpi and with a 16 point font. The row with the
// scripts stacks three long names, which makes the highest text, and the failure rows put the name
// in the middle of a sentence, with text still to show after it.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GuiWin32BoxOfALongName,
    ::testing::Values(LongNameRow{"ReplaceAt96Dpi", Overwrite(LongName + "\r\n"), 96, 0},
                      LongNameRow{"ReplaceAt144Dpi", Overwrite(LongName + "\r\n"), 144, 0},
                      LongNameRow{"ReplaceAtSixteenPoints", Overwrite(LongName + "\r\n"), 96, 16},
                      LongNameRow{"ReplaceOfAWadAndItsScriptsAt144Dpi",
                                  Overwrite(LongName + "\r\n" + LongName + ".unpack.bat\r\n" +
                                            LongName + ".pack.bat\r\n"),
                                  144, 0},
                      LongNameRow{"FailureAt96Dpi", FailureOfALongName, 96, 0},
                      LongNameRow{"FailureAt144Dpi", FailureOfALongName, 144, 0}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::win32::test
