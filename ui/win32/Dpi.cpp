/*
 * Finds the dpi of a window and makes and measures fonts in pixels. The two calls that know about
 * a dpi of their own are looked up in user32 once and kept in function statics. Where a lookup or
 * the call itself fails, SystemDpi stands in, as the answer or as the base for scaling the font.
 */
#include "ui/win32/Dpi.h"

#include "ui/WindowLayout.h"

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

int FontPixels(HFONT font) {
    const HDC dc = ::GetDC(nullptr);
    const HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    // A cell 20 pixels high with 4 of internal leading gives 16.
    return static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading);
}

} // namespace kuzo::ui::win32
