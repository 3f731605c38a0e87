// The window while a conversion runs, held after its first chunk: the buttons are disabled, the
// caption shows how far the copy has come, the pointer is the hourglass and nothing can be
// dropped; Esc or the close button stop the conversion, keep every file as it was and close the
// window at its end.
#include "tests/support/HoldingHost.h"
#include "tests/support/TempDir.h"
#include "tests/ui_win32/WindowTest.h"

#include <memory>

namespace kuzo::ui::win32::test {

namespace {

using kuzo::test::Exists;
using kuzo::test::HoldingHost;
using kuzo::test::ReadFile;
using kuzo::test::TempDir;
using kuzo::test::WadBytes;
using kuzo::test::WriteFile;

// Two and a half chunks: the hold comes at 40 %.
constexpr std::size_t WadSize = 25'000'000;

class GuiWin32HeldConversion : public WindowTest {
protected:
    GuiWin32HeldConversion() {
        window.Behaviour().SetHostFilter([this](Host& host) {
            auto holding = std::make_unique<HoldingHost>(host);
            held_ = holding.get();
            return holding;
        });
        WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(WadSize)));
    }

    ~GuiWin32HeldConversion() override {
        if (window.Behaviour().Converting()) {
            held_->Release();
        }
    }

    // Starts the extraction and runs the window until the copy is held.
    bool StartHeld() {
        ChooseNext(dir.Path("game.obb"));
        ::SendMessageW(Control(IdObbToWad), BM_CLICK, 0, 0);
        return RunUntil([this] {
            return held_ != nullptr && held_->Held() && Caption() == L"Kuzo v.0.0.2 - 40%";
        });
    }

    HCURSOR PointerOverTheLog() {
        ::SendMessageW(Control(IdLog), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(IdLog)),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    }

    TempDir dir;
    HoldingHost* held_ = nullptr;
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

    held_->Release();
    WaitForTheConversion();
    EXPECT_EQ(Caption(), L"Kuzo v.0.0.2");
    for (const ControlId id : {IdObbToWad, IdWadToObb, IdHelp}) {
        EXPECT_TRUE(::IsWindowEnabled(Control(id))) << id;
    }
    EXPECT_EQ(::GetFocus(), Control(IdObbToWad)) << "the focus is back on the clicked button";
    EXPECT_NE(PointerOverTheLog(), ::LoadCursorW(nullptr, IDC_WAIT));
    EXPECT_TRUE(::GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(ReadFile(dir.Path("DATA_ANDROID.WAD")), WadBytes(WadSize));
    EXPECT_EQ(LogLines().back(), L"End");
}

TEST_F(GuiWin32HeldConversion, EscStopsItKeepsNothingHalfWrittenAndThenCloses) {
    ASSERT_TRUE(StartHeld());
    const HWND handle = window.Handle();
    PressKey(Control(IdLog), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_TRUE(RunUntil([&] { return !::IsWindow(handle); }));
    EXPECT_FALSE(window.Behaviour().Converting());
    EXPECT_FALSE(Exists(dir.Path("DATA_ANDROID.WAD")));
}

TEST_F(WindowTest, GuiWin32ClosingDuringAQuestionAnswersItAndKeepsTheFile) {
    const kuzo::test::TempDir dir;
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
