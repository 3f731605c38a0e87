// What a screen reader reads of the window through Microsoft Active Accessibility: the log list
// is named "Log", by its own text and by the label that stands before it, which is never shown.
#include "tests/ui_win32/WindowTest.h"

#include <oleacc.h>

namespace kuzo::ui::win32::test {

namespace {

TEST_F(WindowTest, GuiWin32TheLogIsNamedLogForScreenReaders) {
    IAccessible* accessible = nullptr;
    ASSERT_EQ(::AccessibleObjectFromWindow(Control(IdLog), static_cast<DWORD>(OBJID_CLIENT),
                                           __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&accessible)),
              S_OK);
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    EXPECT_EQ(accessible->get_accName(self, &name), S_OK);
    EXPECT_EQ(name == nullptr ? std::wstring() : std::wstring(name, ::SysStringLen(name)), L"Log");
    ::SysFreeString(name);
    accessible->Release();
}

// Active Accessibility names a list by the static text found before it in the reverse tab order.
TEST_F(WindowTest, GuiWin32TheLogsLabelStandsBeforeItAndIsNeverShown) {
    const HWND label = ::GetWindow(Control(IdLog), GW_HWNDPREV);
    ASSERT_EQ(label, Control(IdLogLabel));
    EXPECT_EQ(::_wcsicmp(ClassOf(label).c_str(), L"Static"), 0) << ClassOf(label);
    EXPECT_EQ(TextOf(label), L"Log");
    EXPECT_FALSE(::IsWindowVisible(label));
    EXPECT_FALSE(::GetWindowLongW(label, GWL_STYLE) & WS_TABSTOP);
}

} // namespace

} // namespace kuzo::ui::win32::test
