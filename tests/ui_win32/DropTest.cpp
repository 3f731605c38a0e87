// Files dropped onto the window, as Explorer drops them (WM_DROPFILES): one is converted as if
// chosen in its mode's dialog; several are refused with a box.
#include "core/WideNames.h"
#include "tests/support/Ended.h"
#include "tests/ui_win32/WindowTest.h"

#include <cstring>
#include <shellapi.h>
#include <shlobj.h>

namespace kuzo::ui::win32::test {

namespace {

// The drop's handle as the shell makes it: a DROPFILES header, then the UTF-16 paths, each ended
// by a NUL, and one NUL more. The window frees it with DragFinish.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    std::wstring names;
    for (const std::string& path : paths) {
        names += BytesToWide(path) + L'\0';
    }
    names += L'\0';
    const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(),
                names.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

void Drop(HWND window, const std::vector<std::string>& paths) {
    ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
}

TEST_F(WindowTest, GuiWin32TakesDroppedFiles) {
    EXPECT_TRUE(::GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
}

TEST_F(WindowTest, GuiWin32ADroppedObbIsExtracted) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    Drop(window.Handle(), {dir.Path("game.obb")});
    WaitForTheConversion();
    EXPECT_TRUE(dialogs.empty()) << "a drop needs no dialog";
    EXPECT_EQ(ReadFile(dir.Path("DATA_ANDROID.WAD")), WadBytes(100));
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
    EXPECT_EQ(window.Behaviour().State().SourcePath[ObbToWadMode], dir.Path("game.obb"));
}

TEST_F(WindowTest, GuiWin32ADroppedWadIsBuilt) {
    WriteFile(dir.Path("DATA_ANDROID.WAD"), WadBytes(100));
    Drop(window.Handle(), {dir.Path("DATA_ANDROID.WAD")});
    WaitForTheConversion();
    EXPECT_EQ(ReadFile(dir.Path("main.___.com.tarnwhistle.android.obb")),
              ObbHolding(WadBytes(100)));
}

TEST_F(WindowTest, GuiWin32SeveralDroppedFilesAreRefusedWithABox) {
    WriteFile(dir.Path("a.obb"), ObbHolding(WadBytes(40)));
    WriteFile(dir.Path("b.obb"), ObbHolding(WadBytes(40), "OTHER.WAD"));
    std::vector<SeenBox> seen;
    boxes.Then(PressInBox(seen, IDOK));
    Drop(window.Handle(), {dir.Path("a.obb"), dir.Path("b.obb")});
    WaitForTheConversion();
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].text,
              L"Drop one file at a time: 2 files were dropped, and none was converted.");
    EXPECT_EQ(seen[0].title, L"Kuzo");
    EXPECT_EQ(seen[0].icon, ::LoadIconW(nullptr, IDI_EXCLAMATION));
    EXPECT_FALSE(Exists(dir.Path("DATA_ANDROID.WAD")));
    EXPECT_FALSE(Exists(dir.Path("OTHER.WAD")));
    EXPECT_EQ(LogLines(), AboutLog());
}

} // namespace

} // namespace kuzo::ui::win32::test
