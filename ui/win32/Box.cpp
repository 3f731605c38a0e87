#include "ui/win32/Box.h"

#include "ui/WindowLayout.h"
#include "ui/win32/CaptionLayout.h"
#include "ui/win32/Dpi.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>

namespace kuzo::ui::win32 {

namespace {

constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Sizes in pixels at 96 dpi: the room around the text and the buttons and between the buttons, as
// a message box leaves it, a message box's button, and the system's icons.
constexpr int Margin = 12;
constexpr int ButtonGap = 6;
constexpr LayoutSize ButtonSize{75, 23};
constexpr int IconSize = 32;
// As a message box draws its text: wrapped between words, and inside a word too long for its line,
// as an edit control wraps it.
constexpr UINT TextFormat = DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

struct Shown {
    const Box& box;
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

HWND MakeControl(HWND box, const wchar_t* windowClass, const wchar_t* text, DWORD style, int id,
                 HFONT font) {
    const HWND control = ::CreateWindowExW(
        0, windowClass, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(box, GWLP_HINSTANCE)), nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The text's size drawn in the font within the width, as a message box draws it, or unwrapped for
// a width of 0.
SIZE TextSize(HFONT font, const std::wstring& text, int width) {
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    RECT room{0, 0, width, 0};
    const UINT format = width > 0 ? TextFormat : TextFormat & ~(DT_WORDBREAK | DT_EDITCONTROL);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, DT_CALCRECT | format);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    return {room.right, room.bottom};
}

int LineHeight(HFONT font) {
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    return static_cast<int>(metrics.tmHeight);
}

// The box's text on the clipboard, as a message box puts it there for Ctrl+C.
void CopyText(HWND box) {
    const HWND text = ::GetDlgItem(box, BoxTextId);
    std::wstring shown(static_cast<std::size_t>(::GetWindowTextLengthW(text)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        ::GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
    if (!::OpenClipboard(box)) {
        return;
    }
    ::EmptyClipboard();
    const std::size_t bytes = (shown.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL copy = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::memcpy(::GlobalLock(copy), shown.c_str(), bytes);
        ::GlobalUnlock(copy);
        if (::SetClipboardData(CF_UNICODETEXT, copy) == nullptr) {
            ::GlobalFree(copy);
        }
    }
    ::CloseClipboard();
}

// Ctrl+C on a button, which the focus is on, comes as the character 3.
LRESULT CALLBACK ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(button, &ButtonProc, 0);
    } else if (message == WM_CHAR && wParam == 3) {
        CopyText(::GetParent(button));
        return 0;
    }
    return ::DefSubclassProc(button, message, wParam, lParam);
}

// The box's place: centred over its owner, within the work area.
void Place(HWND box, const RECT& area, int width, int height) {
    RECT over = area;
    if (const HWND owner = ::GetWindow(box, GW_OWNER)) {
        ::GetWindowRect(owner, &over);
    }
    const auto within = [](LONG centred, LONG low, LONG high) {
        return static_cast<int>(std::clamp(centred, low, std::max(low, high)));
    };
    ::SetWindowPos(box, nullptr,
                   within((over.left + over.right - width) / 2, area.left, area.right - width),
                   within((over.top + over.bottom - height) / 2, area.top, area.bottom - height),
                   width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The icon at the left, the text beside it as wide as its widest line or as the work area allows
// and as high as its wrapped lines, the buttons centred under both.
void LayOutBox(HWND window, const Shown& shown) {
    const Box& box = shown.box;
    const int dpi = static_cast<int>(shown.dpi);
    const int margin = Scaled(Margin, dpi);
    const int gap = Scaled(ButtonGap, dpi);
    ::SetWindowTextW(window, box.title.c_str());

    std::vector<std::wstring> captions;
    for (const BoxButton& button : box.buttons) {
        captions.push_back(button.caption);
    }
    const LayoutSize room = CaptionRoom(captions, shown.font, shown.dpi);
    const LayoutSize button{std::max(Scaled(ButtonSize.width, dpi), room.width),
                            std::max(Scaled(ButtonSize.height, dpi), room.height)};
    const int count = static_cast<int>(box.buttons.size());
    const int buttonsWidth = count * button.width + (count - 1) * gap;

    RECT frame{};
    ::AdjustWindowRectEx(&frame, BoxStyle, FALSE,
                         static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE)));
    const HWND owner = ::GetWindow(window, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(
        ::MonitorFromWindow(owner != nullptr ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcWork;
    const int icon = box.icon != nullptr ? Scaled(IconSize, dpi) : 0;
    const int textLeft = margin + (icon > 0 ? icon + margin : 0);
    const int areaWidth = (area.right - area.left) - (frame.right - frame.left) - textLeft - margin;
    const int roomWidth =
        box.wrapWidth > 0 ? std::min(areaWidth, Scaled(box.wrapWidth, dpi)) : areaWidth;
    const int roomHeight =
        (area.bottom - area.top) - (frame.bottom - frame.top) - 3 * margin - button.height;

    // As wide as the text's widest line, unwrapped, or as the room allows; a text no wider
    // than the buttons takes their width. A text to select, or one that even wrapped is taller
    // than the work area, is shown by a read-only edit control, with a scroll bar down for the
    // latter; the edit control wraps within its margins.
    const auto widthFor = [&](int lineWidth) {
        return std::clamp(lineWidth, std::min(buttonsWidth - (textLeft - margin), roomWidth),
                          std::max(roomWidth, 1));
    };
    const int lineWidth = TextSize(shown.font, box.text, 0).cx;
    const int lineHeight = LineHeight(shown.font);
    int width = widthFor(lineWidth);
    int height = TextSize(shown.font, box.text, width).cy;
    const bool edit = box.textTakesTheFocus || height > roomHeight;
    const HWND text =
        edit ? MakeControl(window, L"EDIT", box.text.c_str(),
                           ES_MULTILINE | ES_READONLY | (box.textTakesTheFocus ? WS_TABSTOP : 0),
                           BoxTextId, shown.font)
             : MakeControl(window, L"STATIC", box.text.c_str(),
                           SS_LEFT | SS_EDITCONTROL | SS_NOPREFIX, BoxTextId, shown.font);
    if (edit) {
        const auto margins = static_cast<DWORD>(::SendMessageW(text, EM_GETMARGINS, 0, 0));
        width = widthFor(lineWidth + LOWORD(margins) + HIWORD(margins));
        // The edit control wraps the text at its own width; its lines tell the height.
        ::SetWindowPos(text, nullptr, textLeft, margin, width, std::max(roomHeight, lineHeight),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        height = static_cast<int>(::SendMessageW(text, EM_GETLINECOUNT, 0, 0)) * lineHeight;
        if (height > roomHeight) {
            height = std::max(roomHeight, lineHeight);
            ::ShowScrollBar(text, SB_VERT, TRUE);
        }
    }
    const int content = std::max(height, icon);
    ::SetWindowPos(text, nullptr, textLeft, margin + (content - height) / 2, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (icon > 0) {
        const HWND picture = MakeControl(window, L"STATIC", nullptr, SS_ICON | SS_REALSIZECONTROL,
                                         BoxIconId, nullptr);
        ::SendMessageW(picture, STM_SETICON,
                       reinterpret_cast<WPARAM>(::LoadIconW(nullptr, box.icon)), 0);
        ::SetWindowPos(picture, nullptr, margin, margin, icon, icon, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    const int clientWidth = std::max(textLeft + width + margin, buttonsWidth + 2 * margin);
    const int buttonsTop = 2 * margin + content;
    int left = (clientWidth - buttonsWidth) / 2;
    HWND focus = nullptr;
    for (const BoxButton& each : box.buttons) {
        const bool isDefault = each.id == box.defaultButton;
        const HWND made = MakeControl(window, L"BUTTON", each.caption.c_str(),
                                      WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                                      each.id, shown.font);
        ::SetWindowPos(made, nullptr, left, buttonsTop, button.width, button.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowSubclass(made, &ButtonProc, 0, 0);
        left += button.width + gap;
        if (isDefault) {
            focus = made;
        }
    }
    // The text comes after the buttons in the tab order, as in a message box.
    ::SetWindowPos(text, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessageW(window, DM_SETDEFID, static_cast<WPARAM>(box.defaultButton), 0);
    Place(window, area, clientWidth + (frame.right - frame.left),
          buttonsTop + button.height + margin + (frame.bottom - frame.top));
    ::SetFocus(focus);
}

UINT SoundOf(LPCWSTR icon) {
    if (icon == IDI_ERROR) {
        return MB_ICONERROR;
    }
    if (icon == IDI_QUESTION) {
        return MB_ICONQUESTION;
    }
    return icon == IDI_WARNING ? MB_ICONWARNING : MB_OK;
}

INT_PTR CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        const auto* shown = reinterpret_cast<const Shown*>(lParam);
        LayOutBox(window, *shown);
        if (shown->box.icon != nullptr) {
            ::MessageBeep(SoundOf(shown->box.icon));
        }
        // The focus is on the default button, so that Enter presses it.
        return FALSE;
    }
    case WM_COMMAND: {
        const auto* shown = reinterpret_cast<const Shown*>(::GetWindowLongPtrW(window, DWLP_USER));
        const int id = LOWORD(wParam);
        if (shown == nullptr || HIWORD(wParam) != BN_CLICKED) {
            break;
        }
        // Esc and the close button come as IDCANCEL, whether the box has a Cancel button or not.
        for (const BoxButton& button : shown->box.buttons) {
            if (button.id == id) {
                ::EndDialog(window, id);
                return TRUE;
            }
        }
        if (id == IDCANCEL) {
            ::EndDialog(window, shown->box.escapeButton);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

} // namespace

int ShowBox(HWND owner, const Box& box, UINT dpi) {
    const HFONT font = MessageFont(dpi);
    Shown shown{box, dpi, font};
    const std::vector<WORD> dialog = EmptyTemplate();
    const INT_PTR pressed = ::DialogBoxIndirectParamW(
        owner != nullptr ? reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(owner, GWLP_HINSTANCE))
                         : ::GetModuleHandleW(nullptr),
        reinterpret_cast<const DLGTEMPLATE*>(dialog.data()), owner, &BoxProc,
        reinterpret_cast<LPARAM>(&shown));
    ::DeleteObject(font);
    return pressed > 0 ? static_cast<int>(pressed) : 0;
}

} // namespace kuzo::ui::win32
