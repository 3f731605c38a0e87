// The read-back as the Win32 window offers it: the one check item of the log's context menu, which
// a right-click in the log opens (the list hands WM_CONTEXTMENU to the window). Checked, it holds
// for the conversions that follow, grayed while one runs, and a window opened afterwards starts
// without it.
#include "core/WideNames.h"
#include "tests/support/Ended.h"
#include "tests/ui_win32/WindowTest.h"

#include <algorithm>

namespace kuzo::ui::win32::test {

namespace {

// The menu as it showed its item.
struct SeenItem {
    std::wstring menuClass;
    int items = 0;
    std::wstring text;
    bool checked = false;
    bool grayed = false;
};

class GuiWin32ReadBackItem : public WindowTest {
protected:
    // Right-clicks the log, or presses the menu key in it; once the menu is open, notes its item
    // and chooses it with the keyboard (Down and Enter), or closes the menu with Esc.
    SeenItem OpenLogMenu(bool choose, bool byKey = false) {
        SeenItem seen;
        boxes.Then([&seen, choose](HWND menuWindow) {
            seen.menuClass = ClassOf(menuWindow);
            const auto menu =
                reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            seen.items = ::GetMenuItemCount(menu);
            const UINT state = ::GetMenuState(menu, IdReadBack, MF_BYCOMMAND);
            seen.checked = (state & MF_CHECKED) != 0;
            seen.grayed = (state & MF_GRAYED) != 0;
            std::wstring text(200, L'\0');
            text.resize(static_cast<std::size_t>(::GetMenuStringW(
                menu, IdReadBack, text.data(), static_cast<int>(text.size()), MF_BYCOMMAND)));
            seen.text = text;
            for (const WPARAM key : choose ? std::vector<WPARAM>{VK_DOWN, VK_RETURN}
                                           : std::vector<WPARAM>{VK_ESCAPE}) {
                ::PostMessageW(menuWindow, WM_KEYDOWN, key, 1);
                ::PostMessageW(menuWindow, WM_KEYUP, key, 0xC0000001);
            }
        });
        if (byKey) {
            ::SetFocus(Control(IdLog));
            BYTE keys[256]{};
            ::GetKeyboardState(keys);
            keys[VK_SHIFT] = 0x80;
            ::SetKeyboardState(keys);
            // Only the press: the release of F10 would go on to ask for the window's menu.
            PressKey(Control(IdLog), WM_SYSKEYDOWN, VK_F10);
            keys[VK_SHIFT] = 0;
            ::SetKeyboardState(keys);
        } else {
            RECT log{};
            ::GetWindowRect(Control(IdLog), &log);
            ::SendMessageW(Control(IdLog), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control(IdLog)),
                           MAKELPARAM((log.left + log.right) / 2, (log.top + log.bottom) / 2));
        }
        RunPendingMessages(window);
        return seen;
    }

    bool LogHas(const std::wstring& line) const {
        const std::vector<std::wstring> lines = LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(GuiWin32ReadBackItem, IsSetForTheSessionAndUsedByTheNextConversion) {
    const SeenItem first = OpenLogMenu(true);
    EXPECT_EQ(first.menuClass, L"#32768");
    EXPECT_EQ(first.items, 1);
    EXPECT_EQ(first.text, BytesToWide(ReadBackMenuItem));
    EXPECT_FALSE(first.checked) << "off when the window opens";
    EXPECT_FALSE(first.grayed);
    EXPECT_TRUE(window.Behaviour().ReadsBack());
    // Esc closes the menu and changes nothing; the menu key opens it too.
    EXPECT_TRUE(OpenLogMenu(false, true).checked);
    EXPECT_TRUE(window.Behaviour().ReadsBack());

    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    ChooseNext(dir.Path("game.obb"));
    Click(IdObbToWad);
    EXPECT_TRUE(LogHas(L"Reading back 'DATA_ANDROID.WAD' from the disk..."));
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));

    EXPECT_TRUE(OpenLogMenu(true).checked);
    EXPECT_FALSE(window.Behaviour().ReadsBack());

    frmKuzo next(::GetModuleHandleW(nullptr));
    EXPECT_FALSE(next.Behaviour().ReadsBack());
}

TEST_F(GuiWin32ReadBackItem, IsGrayedDuringAConversion) {
    ChooseNext(BigObb("game.obb"));
    ASSERT_NE(HoldTheNextCopy([this] { ::SendMessageW(Control(IdObbToWad), BM_CLICK, 0, 0); }),
              nullptr);
    EXPECT_TRUE(OpenLogMenu(false).grayed);
    EXPECT_FALSE(window.Behaviour().ReadsBack());
    ReleaseTheCopy();
    EXPECT_FALSE(LogHas(L"Reading back 'DATA_ANDROID.WAD' from the disk..."));
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
}

} // namespace

} // namespace kuzo::ui::win32::test
