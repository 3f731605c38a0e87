// The open-file dialog as the Windows common dialog (GetOpenFileNameW) shows it, driven the way a
// user drives it: its title, its file types with the mode's own first, the folder and the pattern
// that it opens at, no read-only box, a cancel that converts nothing, and a choice that is
// converted.
#include "core/WideNames.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"
#include "ui/win32/FileDialog.h"

#include <commdlg.h>
#include <dlgs.h>

namespace kuzo::ui::win32::test {

namespace {

// The dialog as the user sees it.
struct SeenDialog {
    // Set by ReadDialog. It stays false when no dialog came up, so the tests assert it before they
    // read the other fields.
    bool shown = false;
    std::wstring title;
    std::vector<std::wstring> fileTypes;
    // Counted from 0, so 0 is the first type in the list; -1 until a dialog is read, and also what
    // CB_GETCURSEL answers when nothing is selected.
    int selectedType = -1;
    std::wstring folder;
    std::wstring fileName;
    bool readOnlyBox = false;
};

// The file name box: a combo box with an edit field in the Explorer-style dialog, an edit field
// in some versions.
HWND FileNameBox(HWND dialog) {
    const HWND combo = ::GetDlgItem(dialog, cmb13);
    return combo != nullptr ? combo : ::GetDlgItem(dialog, edt1);
}

SeenDialog ReadDialog(HWND dialog) {
    SeenDialog seen;
    seen.shown = true;
    seen.title = TextOf(dialog);
    const HWND types = ::GetDlgItem(dialog, cmb1);
    const auto count = ::SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        wchar_t type[256] = {};
        ::SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(type));
        seen.fileTypes.push_back(type);
    }
    seen.selectedType = static_cast<int>(::SendMessageW(types, CB_GETCURSEL, 0, 0));
    wchar_t folder[MAX_PATH] = {};
    ::SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    seen.folder = folder;
    seen.fileName = TextOf(FileNameBox(dialog));
    const HWND readOnly = ::GetDlgItem(dialog, chx1);
    // The check box may be missing from the dialog or be there but hidden; both count as no
    // read-only box.
    seen.readOnlyBox = readOnly != nullptr && ::IsWindowVisible(readOnly);
    return seen;
}

// Types the path into the file name box and presses Open, as the user does.
BoxScript::Action Choose(SeenDialog& seen, const std::string& path) {
    // The action runs later, from the script's timer, so path is copied into it, while seen must
    // outlive the dialog. The press is posted, not sent: the action and Poll return first, and the
    // dialog's own loop then acts on the typed name.
    return [&seen, path](HWND dialog) {
        seen = ReadDialog(dialog);
        ::SetWindowTextW(FileNameBox(dialog), BytesToWide(path).c_str());
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    };
}

BoxScript::Action Cancel(SeenDialog& seen) {
    return [&seen](HWND dialog) {
        // Read before the press, because the controls are gone once the dialog closes.
        seen = ReadDialog(dialog);
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    };
}

class CommonDialogTest : public WindowTest {
protected:
    CommonDialogTest() {
        // Replaces the presenter with the real common dialog, so these tests queue their moves in
        // boxes, where BoxScript finds the dialog over the window, and not through ChooseNext. The
        // handle is asked for at each showing.
        window.SetDialogPresenter([this](const OpenFileDialog& settings) {
            return ShowWin32FileDialog(window.Handle(), settings);
        });
    }
};

struct ModeRow {
    const char* name;
    ControlId button;
    std::vector<std::wstring> fileTypes;
    std::wstring pattern;
};

// GoogleTest calls this to print a row in its messages; without it the row would appear as raw
// bytes.
void PrintTo(const ModeRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32CommonDialog : public CommonDialogTest,
                             public ::testing::WithParamInterface<ModeRow> {};

TEST_P(GuiWin32CommonDialog, OpensInTheProgramsFolderFilteredToTheModesFiles) {
    SeenDialog seen;
    boxes.Then(Cancel(seen));
    Click(GetParam().button);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, L"Select Source File");
    EXPECT_EQ(seen.fileTypes, GetParam().fileTypes);
    EXPECT_EQ(seen.selectedType, 0);
    EXPECT_EQ(::_wcsicmp(seen.folder.c_str(), ProgramFolder().c_str()), 0)
        << ::testing::PrintToString(seen.folder);
    EXPECT_EQ(seen.fileName, GetParam().pattern);
    EXPECT_FALSE(seen.readOnlyBox);
    // The cancel converted nothing.
    EXPECT_EQ(LogLines(), AboutLog());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GuiWin32CommonDialog,
    ::testing::Values(ModeRow{"ObbToWad",
                              IdObbToWad,
                              {L"Tarnwhistle Android obb (*.obb)", L"Any file (*.*)"},
                              L"*.obb"},
                      ModeRow{"WadToObb",
                              IdWadToObb,
                              {L"Tarnwhistle Android wad (*.WAD)", L"Any file (*.*)"},
                              L"*.WAD"}),
    kuzo::test::RowName());

TEST_F(CommonDialogTest, GuiWin32TheFileChosenThereIsConvertedAndOfferedAgain) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    SeenDialog first;
    boxes.Then(Choose(first, dir.Path("game.obb")));
    Click(IdObbToWad);
    ASSERT_TRUE(first.shown);
    EXPECT_EQ(ReadFile(dir.Path("DATA_ANDROID.WAD")), WadBytes(100));
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));

    SeenDialog second;
    boxes.Then(Cancel(second));
    Click(IdObbToWad);
    ASSERT_TRUE(second.shown);
    // The dialog reports its folder without a separator at the end, so the last character of Dir()
    // goes before the comparison.
    std::wstring folder = BytesToWide(dir.Dir());
    folder.pop_back();
    EXPECT_EQ(::_wcsicmp(second.folder.c_str(), folder.c_str()), 0)
        << ::testing::PrintToString(second.folder);
    EXPECT_EQ(second.fileName, L"game.obb");
    EXPECT_TRUE(kuzo::test::Ended(LogLines())) << "the cancel kept the conversion's log";
}

TEST_F(CommonDialogTest, GuiWin32ClosingTheWindowCancelsTheOpenDialogAndThenCloses) {
    // Kept from the start, because the wait below asks IsWindow about this handle after the window
    // is destroyed.
    const HWND handle = window.Handle();
    SeenDialog seen;
    boxes.Then([&](HWND dialog) {
        // No button of the dialog is pressed: the close goes to the owner window, and the dialog
        // has to end because of it.
        seen = ReadDialog(dialog);
        ::PostMessageW(handle, WM_CLOSE, 0, 0);
    });
    ::SendMessageW(Control(IdObbToWad), BM_CLICK, 0, 0);
    EXPECT_TRUE(RunUntil([&] { return !::IsWindow(handle); }));
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(window.Behaviour().Converting());
}

TEST(GuiWin32CommonDialogFilter, IsEachPartEndedByANulAndOneNulMore) {
    OpenFileDialog settings;
    settings.Filter = "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*";
    // The length is given because the text has NULs inside, at which a string built from the
    // pointer alone would stop. The parts have 31, 5, 14 and 3 characters, 53 in all; a NUL after
    // each makes 57 and the closing one 58.
    EXPECT_EQ(CommonDialogFilter(settings),
              std::wstring(L"Tarnwhistle Android obb (*.obb)\0*.obb\0Any file (*.*)\0*.*\0\0", 58));
}

} // namespace

} // namespace kuzo::ui::win32::test
