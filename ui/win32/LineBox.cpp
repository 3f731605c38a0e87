#include "ui/win32/LineBox.h"

#include "KuzoSettings.h"
#include "core/WideNames.h"
#include "ui/WindowLayout.h"
#include "ui/win32/CaptionLayout.h"
#include "ui/win32/DisplayText.h"
#include "ui/win32/Dpi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kuzo::ui::win32 {

namespace {

constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Sizes in pixels at 96 dpi: the room around the text and the button, as a message box leaves
// it, and a message box's OK button.
constexpr int Margin = 12;
constexpr LayoutSize ButtonSize{75, 23};

struct Box {
    std::wstring title;
    std::wstring text;
    UINT dpi;
    HFONT font;
};

// A dialog without controls, as a template: the box makes its own, at sizes in pixels. No menu,
// the dialog class and no title follow the header.
std::vector<WORD> EmptyTemplate() {
    DLGTEMPLATE dialog{};
    dialog.style = BoxStyle;
    std::vector<WORD> words(sizeof dialog / sizeof(WORD) + 3, 0);
    std::memcpy(words.data(), &dialog, sizeof dialog);
    return words;
}

struct TextMetrics {
    int lineWidth;  // of the whole text on one line
    int lineHeight; // of one line
};

TextMetrics Measure(HWND control, HFONT font, const std::wstring& text) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

HWND MakeControl(HWND box, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                 HFONT font) {
    const HWND control = ::CreateWindowExW(
        0, windowClass, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 0, 0, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(box, GWLP_HINSTANCE)), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The text as wide as its line or as the monitor's work area allows, as high as its wrapped lines
// or the work area, the button under it, the box centred over its owner within the work area.
void LayOutBox(HWND box, const Box& data) {
    ::SetWindowTextW(box, data.title.c_str());
    const HWND text = MakeControl(box, L"EDIT", data.text.c_str(), ES_MULTILINE | ES_READONLY,
                                  LineBoxTextId, data.font);
    const std::wstring okCaption = L"OK";
    const HWND ok =
        MakeControl(box, L"BUTTON", okCaption.c_str(), BS_DEFPUSHBUTTON, IDOK, data.font);

    const int dpi = static_cast<int>(data.dpi);
    const int margin = Scaled(Margin, dpi);
    const LayoutSize room = CaptionRoom({&okCaption, 1}, data.font, data.dpi);
    const LayoutSize button{std::max(Scaled(ButtonSize.width, dpi), room.width),
                            std::max(Scaled(ButtonSize.height, dpi), room.height)};
    RECT frame{};
    ::AdjustWindowRectEx(&frame, BoxStyle, FALSE,
                         static_cast<DWORD>(::GetWindowLongW(box, GWL_EXSTYLE)));
    const HWND owner = ::GetWindow(box, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner != nullptr ? owner : box, MONITOR_DEFAULTTONEAREST),
                      &monitor);
    const RECT& area = monitor.rcWork;
    const int roomWidth = (area.right - area.left) - (frame.right - frame.left) - 2 * margin;
    const int roomHeight =
        (area.bottom - area.top) - (frame.bottom - frame.top) - 3 * margin - button.height;

    const TextMetrics metrics = Measure(text, data.font, data.text);
    const auto editMargins = static_cast<DWORD>(::SendMessageW(text, EM_GETMARGINS, 0, 0));
    const int lineRoom = metrics.lineWidth + LOWORD(editMargins) + HIWORD(editMargins);
    const int width = std::min(std::max(lineRoom, button.width), roomWidth);
    // The edit control wraps the text at its own width; its lines tell the height.
    ::SetWindowPos(text, nullptr, margin, margin, width, std::max(roomHeight, metrics.lineHeight),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    const auto lines = static_cast<int>(::SendMessageW(text, EM_GETLINECOUNT, 0, 0));
    int height = lines * metrics.lineHeight;
    // A line that even wrapped is taller than the monitor gets a scroll bar down.
    if (height > roomHeight) {
        height = roomHeight;
        ::ShowScrollBar(text, SB_VERT, TRUE);
    }
    ::SetWindowPos(text, nullptr, margin, margin, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(ok, nullptr, margin + (width - button.width) / 2, 2 * margin + height,
                   button.width, button.height, SWP_NOZORDER | SWP_NOACTIVATE);

    const int outerWidth = width + 2 * margin + (frame.right - frame.left);
    const int outerHeight = height + button.height + 3 * margin + (frame.bottom - frame.top);
    RECT over = area;
    if (owner != nullptr) {
        ::GetWindowRect(owner, &over);
    }
    const int left = std::clamp(
        static_cast<int>(over.left + over.right - outerWidth) / 2, static_cast<int>(area.left),
        std::max(static_cast<int>(area.left), static_cast<int>(area.right) - outerWidth));
    const int top = std::clamp(
        static_cast<int>(over.top + over.bottom - outerHeight) / 2, static_cast<int>(area.top),
        std::max(static_cast<int>(area.top), static_cast<int>(area.bottom) - outerHeight));
    ::SetWindowPos(box, nullptr, left, top, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetFocus(ok);
}

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        LayOutBox(box, *reinterpret_cast<const Box*>(lParam));
        // The focus is on OK, so that Enter closes the box as a message box's does.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(box, IDOK);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

void ShowLineBox(HWND owner, const Message& message, UINT dpi) {
    const HFONT font = MessageFont(dpi);
    const Box box{message.title.empty() ? BytesToWide(settings::AppTitle)
                                        : DisplayLine(message.title),
                  DisplayMessage(message.text), dpi, font};
    const std::vector<WORD> dialog = EmptyTemplate();
    ::DialogBoxIndirectParamW(
        owner != nullptr ? reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE))
                         : ::GetModuleHandleW(nullptr),
        reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), owner, &BoxProc,
        reinterpret_cast<LPARAM>(&box));
    ::DeleteObject(font);
}

} // namespace kuzo::ui::win32
