#include "ui/win32/Dpi.h"

#include "ui/WindowLayout.h"

#include <string>

namespace kuzo::ui::win32 {

namespace {

using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
using SystemParametersInfoForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// The call of user32 by that name, or nothing on a Windows without it.
template <typename Call> Call User32Call(const char* name) {
    const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Call>(reinterpret_cast<void*>(found));
}

UINT SystemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi > 0 ? dpi : BaseDpi);
}

} // namespace

UINT WindowDpi(HWND window) {
    static const auto getDpiForWindow = User32Call<GetDpiForWindowCall>("GetDpiForWindow");
    // GetDpiForWindow gives 0 for an invalid window, which then falls back just as a missing call
    // does.
    const UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

HFONT MessageFont(UINT dpi) {
    static const auto parametersForDpi =
        User32Call<SystemParametersInfoForDpiCall>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parametersForDpi == nullptr ||
        !parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // The plain call gives the height at the system's dpi, so it is scaled: -12 at 96 becomes
        // -18 for 144.
        metrics.lfMessageFont.lfHeight = ::MulDiv(
            metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    }
    return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

FontMeasure MeasureFont(HFONT font, UINT dpi) {
    LOGFONTW logical{};
    ::GetObjectW(font, sizeof logical, &logical);
    LOGFONTW standard = logical;
    standard.lfHeight = -Scaled(DefaultFontPixels, static_cast<int>(dpi));
    const HFONT standardFont = ::CreateFontIndirectW(&standard);
    const std::wstring line(MeasuredLine,
                            MeasuredLine + std::char_traits<char>::length(MeasuredLine));
    FontMeasure measure{};
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    measure.lineWidth = static_cast<int>(extent.cx);
    ::SelectObject(dc, standardFont);
    ::GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    measure.defaultLineWidth = static_cast<int>(extent.cx);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(standardFont);
    // A negative height asks for the em itself; a face's rounded ascent and descent may add up to a
    // pixel more (Liberation Sans asked for 12 pixels reports 13), which is no larger a font. A
    // positive height asks for the whole cell.
    measure.emPixels = logical.lfHeight < 0
                           ? static_cast<int>(-logical.lfHeight)
                           : static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
    return measure;
}

} // namespace kuzo::ui::win32
