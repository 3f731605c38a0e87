// A click of a conversion button: its open-file dialog with the settings of its mode, then the
// conversion of the chosen file on real files, and the access keys that press the buttons.
#include "core/WideNames.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"

#include <algorithm>

namespace kuzo::ui::win32::test {

namespace {

// A source file and the output that it should give, with the filter and the pattern that the
// mode's dialog should be offered.
struct ConversionRow {
    const char* name;
    ControlId button;
    std::string sourceName;
    Bytes source;
    std::string outputName;
    Bytes output;
    std::string filter;
    std::string pattern;
};

void PrintTo(const ConversionRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32Conversion : public WindowTest,
                           public ::testing::WithParamInterface<ConversionRow> {};

TEST_P(GuiWin32Conversion, ConvertsTheFileChosenInTheDialogOfItsMode) {
    const ConversionRow& row = GetParam();
    WriteFile(dir.Path(row.sourceName), row.source);
    ChooseNext(dir.Path(row.sourceName));
    Click(row.button);

    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].Flags, 6148);
    EXPECT_EQ(dialogs[0].DialogTitle, "Select Source File");
    EXPECT_EQ(dialogs[0].Filter, row.filter);
    EXPECT_EQ(dialogs[0].FilterIndex, 0);
    EXPECT_EQ(dialogs[0].FileName, WideToBytes(ProgramFolder()) + "\\" + row.pattern);
    EXPECT_TRUE(dialogs[0].CancelError);

    EXPECT_EQ(ReadFile(dir.Path(row.outputName)), row.output);
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
    EXPECT_EQ(Caption(), L"Kuzo v.0.0.2");
    for (const ControlId id : {IdObbToWad, IdWadToObb, IdHelp}) {
        EXPECT_TRUE(::IsWindowEnabled(Control(id))) << id;
    }

    // The next click opens at the file chosen last.
    ChooseNext(std::nullopt);
    Click(row.button);
    ASSERT_EQ(dialogs.size(), 2U);
    EXPECT_EQ(dialogs[1].FileName, dir.Path(row.sourceName));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GuiWin32Conversion,
    ::testing::Values(
        ConversionRow{"ObbToWad", IdObbToWad, "game.obb", ObbHolding(WadBytes(100)),
                      "DATA_ANDROID.WAD", WadBytes(100),
                      "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*", "*.obb"},
        ConversionRow{"WadToObb", IdWadToObb, "DATA_ANDROID.WAD", WadBytes(100),
                      "main.___.com.tarnwhistle.android.obb", ObbHolding(WadBytes(100)),
                      "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*", "*.WAD"}),
    kuzo::test::RowName());

TEST_F(WindowTest, GuiWin32CancelInTheDialogKeepsTheLogAndConvertsNothing) {
    ChooseNext(std::nullopt);
    Click(IdObbToWad);
    EXPECT_EQ(dialogs.size(), 1U);
    // The log still has the text that the window started with, which shows that no conversion
    // wrote to it.
    EXPECT_EQ(LogLines(), AboutLog());
    // Nothing was chosen, so the next click opens in the program's folder again.
    ChooseNext(std::nullopt);
    Click(IdObbToWad);
    ASSERT_EQ(dialogs.size(), 2U);
    // Compares the two dialogs with each other: a cancel must not be remembered as a choice.
    EXPECT_EQ(dialogs[1].FileName, dialogs[0].FileName);
}

TEST_F(WindowTest, GuiWin32AboutAfterAConversionReplacesItsLog) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(40)));
    ChooseNext(dir.Path("game.obb"));
    Click(IdObbToWad);
    ASSERT_NE(LogLines(), AboutLog());
    Click(IdHelp);
    EXPECT_EQ(LogLines(), AboutLog());
}

TEST_F(WindowTest, GuiWin32ANameThatIsNotAsciiIsShownAndRoundTrips) {
    const std::string name = "\xD0\x96\xD1\x83\xD0\xBA.WAD"; // Жук.WAD in UTF-8
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(64), name));
    ChooseNext(dir.Path("game.obb"));
    Click(IdObbToWad);
    EXPECT_EQ(ReadFile(dir.Path(name)), WadBytes(64));
    const std::vector<std::wstring> lines = LogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), L"FName: \u0416\u0443\u043A.WAD"), lines.end());
}

struct FocusRow {
    const char* name;
    ControlId button;
    bool converts; // a file is chosen; else the dialog is cancelled
};

void PrintTo(const FocusRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32FocusAfterAClick : public WindowTest,
                                 public ::testing::WithParamInterface<FocusRow> {};

// The button is disabled while its dialog and conversion run, and the log takes the focus
// meanwhile; the button takes it back at the end, so that the keyboard goes on where it was.
TEST_P(GuiWin32FocusAfterAClick, ReturnsToTheButtonThatWasPressed) {
    const FocusRow& row = GetParam();
    if (row.converts) {
        WriteFile(dir.Path("DATA_ANDROID.WAD"), WadBytes(64));
        ChooseNext(dir.Path("DATA_ANDROID.WAD"));
    } else {
        ChooseNext(std::nullopt);
    }
    ::SetFocus(Control(row.button));
    PressKey(Control(row.button), WM_KEYDOWN, VK_SPACE);
    PressKey(Control(row.button), WM_KEYUP, VK_SPACE, 0xC0000001);
    WaitForTheConversion();
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(::GetFocus(), Control(row.button));
}

INSTANTIATE_TEST_SUITE_P(Clicks, GuiWin32FocusAfterAClick,
                         ::testing::Values(FocusRow{"CancelledObbDialog", IdObbToWad, false},
                                           FocusRow{"CancelledWadDialog", IdWadToObb, false},
                                           FocusRow{"Build", IdWadToObb, true}),
                         kuzo::test::RowName());

struct AccessKeyRow {
    const char* name;
    wchar_t key;
    // 1 for a key that presses a conversion button, 0 for About, which opens no dialog.
    int dialogsShown;
    std::string filter; // of the dialog that the key opens
};

void PrintTo(const AccessKeyRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32AccessKey : public WindowTest, public ::testing::WithParamInterface<AccessKeyRow> {};

// The Alt key held: bit 29 of the key's flags.
constexpr LPARAM AltHeld = 1 << 29 | 1;

TEST_P(GuiWin32AccessKey, AltAndTheUnderlinedLetterPressTheButton) {
    const AccessKeyRow& row = GetParam();
    // Only a conversion key needs an answer for its dialog, and a cancel is enough: the filter
    // alone tells which button was pressed.
    if (row.dialogsShown > 0) {
        ChooseNext(std::nullopt);
    }
    // The window starts with the About text, so without this line the log would look right even if
    // Alt+A pressed nothing.
    window.AddLogLine("not About");
    ::SetFocus(Control(IdLog));
    // The key goes to the log, which has the focus, and not to a button: the letter has to work
    // from another control.
    PressKey(Control(IdLog), WM_SYSCHAR, row.key, AltHeld);
    WaitForTheConversion();
    ASSERT_EQ(static_cast<int>(dialogs.size()), row.dialogsShown);
    if (row.dialogsShown > 0) {
        EXPECT_EQ(dialogs[0].Filter, row.filter);
    } else {
        EXPECT_EQ(LogLines(), AboutLog()) << "About was pressed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GuiWin32AccessKey,
    ::testing::Values(
        AccessKeyRow{"AltO", L'o', 1, "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*"},
        AccessKeyRow{"AltW", L'w', 1, "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*"},
        AccessKeyRow{"AltA", L'a', 0, ""}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::win32::test
