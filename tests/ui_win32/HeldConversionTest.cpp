// The window while a conversion runs, held after its first chunk: the buttons are disabled, the
// caption shows how far the copy has come, the pointer is the hourglass and nothing can be
// dropped; the log shows every line that came right, however fast they came; Esc or the close
// button stop the conversion, keep every file as it was and close the window at its end.
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/ui_win32/WindowTest.h"

#include <algorithm>
#include <vector>

namespace kuzo::ui::win32::test {

namespace {

class GuiWin32HeldConversion : public WindowTest {
protected:
    // Starts the extraction and runs the window until the copy is held and the caption says so.
    bool StartHeld() {
        ChooseNext(BigObb("game.obb"));
        return HoldTheNextCopy([this] { ::SendMessageW(Control(IdObbToWad), BM_CLICK, 0, 0); }) !=
                   nullptr &&
               RunUntil([this] { return Caption() == L"Kuzo v.0.0.2 - 40%"; });
    }

    HCURSOR PointerOverTheLog() {
        ::SendMessageW(Control(IdLog), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(IdLog)),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    }
};

TEST_F(GuiWin32HeldConversion, ShowsThePercentageWithTheButtonsDisabled) {
    ASSERT_TRUE(StartHeld()) << "caption: " << ::testing::PrintToString(Caption());
    for (const ControlId id : {IdObbToWad, IdWadToObb, IdHelp}) {
        EXPECT_FALSE(::IsWindowEnabled(Control(id))) << id;
    }
    EXPECT_TRUE(::IsWindowEnabled(Control(IdLog))) << "the log may still be scrolled";
    EXPECT_EQ(PointerOverTheLog(), ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_FALSE(::GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    // A click that comes anyway starts nothing.
    ::SendMessageW(window.Handle(), WM_COMMAND, MAKEWPARAM(IdWadToObb, BN_CLICKED),
                   reinterpret_cast<LPARAM>(Control(IdWadToObb)));
    EXPECT_EQ(dialogs.size(), 1U);

    ReleaseTheCopy();
    EXPECT_EQ(Caption(), L"Kuzo v.0.0.2");
    for (const ControlId id : {IdObbToWad, IdWadToObb, IdHelp}) {
        EXPECT_TRUE(::IsWindowEnabled(Control(id))) << id;
    }
    EXPECT_EQ(::GetFocus(), Control(IdObbToWad)) << "the focus is back on the clicked button";
    EXPECT_NE(PointerOverTheLog(), ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(::GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(ReadFile(dir.Path("DATA_ANDROID.WAD")), WadBytes(HeldWadSize));
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
}

TEST_F(GuiWin32HeldConversion, EscStopsItKeepsNothingHalfWrittenAndThenCloses) {
    ASSERT_TRUE(StartHeld());
    const HWND handle = window.Handle();
    PressKey(Control(IdLog), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(RunUntil([&] { return !::IsWindow(handle); }));
    EXPECT_FALSE(window.Behaviour().Converting());
    EXPECT_FALSE(Exists(dir.Path("DATA_ANDROID.WAD")));
}

// The pixels of the list's client area: as the window shows them, or as the list paints them
// afresh.
std::vector<DWORD> ListPixels(HWND list, bool afresh) {
    RECT client{};
    ::GetClientRect(list, &client);
    const HDC shown = ::GetDC(list);
    const HDC copy = ::CreateCompatibleDC(shown);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(copy, bitmap);
    if (afresh) {
        ::SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(copy),
                       PRF_CLIENT | PRF_ERASEBKGND);
    } else {
        ::BitBlt(copy, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
    }
    ::GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    std::vector<DWORD> result(pixels, pixels + client.right * client.bottom);
    for (DWORD& pixel : result) {
        pixel &= 0xFFFFFF; // no alpha
    }
    ::SelectObject(copy, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(copy);
    ::ReleaseDC(list, shown);
    return result;
}

// The rows of pixels in which the list shows other than it paints.
int WrongRows(HWND list) {
    RECT client{};
    ::GetClientRect(list, &client);
    const std::vector<DWORD> shown = ListPixels(list, false);
    const std::vector<DWORD> painted = ListPixels(list, true);
    int wrong = 0;
    for (int row = 0; row < client.bottom; ++row) {
        const auto begin = static_cast<std::ptrdiff_t>(row) * client.right;
        wrong += std::equal(shown.begin() + begin, shown.begin() + begin + client.right,
                            painted.begin() + begin)
                     ? 0
                     : 1;
    }
    return wrong;
}

struct PaintRow {
    const char* name;
    UINT dpi;
};

void PrintTo(const PaintRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiWin32LogWhileCopying : public WindowTest,
                                public ::testing::WithParamInterface<PaintRow> {};

// The lines of a conversion come faster than the window takes them, as under Wine: the window runs
// its posted messages one after the other, and no WM_PAINT comes between them, as none comes
// while posted messages wait. Then the log must show each line as it paints it.
TEST_P(GuiWin32LogWhileCopying, ShowsEveryLineOfABurstRight) {
    MoveToMonitorOfDpi(GetParam().dpi);
    // Each control byte of the stored name is logged and replaced: two lines each.
    WriteFile(dir.Path("game.obb"),
              ObbHolding(WadBytes(HeldWadSize), std::string(20, '\x01') + ".WAD"));
    ASSERT_NE(HoldTheNextCopy([this] { window.OpenFiles({dir.Path("game.obb")}); },
                              EventsMeanwhile::Wait),
              nullptr)
        << "the copy never reached its hold";
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE)) {
        if (!window.PreTranslateMessage(msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }

    const HWND log = Control(IdLog);
    RECT client{};
    ::GetClientRect(log, &client);
    const auto lineHeight = ::SendMessageW(log, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(static_cast<LRESULT>(LogLines().size()) * lineHeight, client.bottom)
        << "more lines than the list shows";
    EXPECT_GT(::SendMessageW(log, LB_GETTOPINDEX, 0, 0), 0) << "the log followed its lines";
    EXPECT_EQ(WrongRows(log), 0) << "of " << client.bottom << " rows of pixels";

    ReleaseTheCopy();
    EXPECT_TRUE(kuzo::test::Ended(LogLines()));
    EXPECT_EQ(WrongRows(log), 0) << "at the end";
}

INSTANTIATE_TEST_SUITE_P(Dpi, GuiWin32LogWhileCopying,
                         ::testing::Values(PaintRow{"At96", 96}, PaintRow{"At144", 144}),
                         kuzo::test::RowName());

TEST_F(WindowTest, GuiWin32ClosingDuringAQuestionAnswersItAndKeepsTheFile) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(100)));
    WriteFile(dir.Path("DATA_ANDROID.WAD"), "older");
    const HWND handle = window.Handle();
    std::vector<SeenBox> seen;
    boxes.Then([&](HWND box) {
        seen.push_back(ReadBox(box));
        ::PostMessageW(handle, WM_CLOSE, 0, 0);
    });
    ChooseNext(dir.Path("game.obb"));
    ::SendMessageW(Control(IdObbToWad), BM_CLICK, 0, 0);
    EXPECT_TRUE(RunUntil([&] { return !::IsWindow(handle); }));
    ASSERT_EQ(seen.size(), 1U);
    EXPECT_EQ(seen[0].title, L"Overwrite");
    EXPECT_EQ(kuzo::test::ReadText(dir.Path("DATA_ANDROID.WAD")), "older");
}

} // namespace

} // namespace kuzo::ui::win32::test
