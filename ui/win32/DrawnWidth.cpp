/*
 * Measures one line of text in a given font in two ways: by the advances that GDI reports, and by
 * the pixels that GDI colours. Both select the font into a short-lived memory device context. The
 * second then paints the line in black on a white bitmap and looks for ink from the right edge.
 */
#include "ui/win32/DrawnWidth.h"

#include <cstdint>

namespace kuzo::ui::win32 {

namespace {

// A memory device context with the font selected, for as long as it lives.
class FontContext {
public:
    explicit FontContext(HFONT font) : dc_(::CreateCompatibleDC(nullptr)) {
        previous_ = ::SelectObject(dc_, font);
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;
    // The earlier object goes back in first, so that the caller's font is no longer selected when
    // the context goes; the font itself is not deleted.
    ~FontContext() {
        ::SelectObject(dc_, previous_);
        ::DeleteDC(dc_);
    }

    HDC Handle() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

SIZE Extent(HDC dc, const std::wstring& text) {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    return extent;
}

} // namespace

int AdvanceWidth(HFONT font, const std::wstring& text) {
    const FontContext context(font);
    return static_cast<int>(Extent(context.Handle(), text).cx);
}

int DrawnWidth(HFONT font, const std::wstring& text) {
    const FontContext context(font);
    const HDC dc = context.Handle();
    const SIZE extent = Extent(dc, text);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // Room for a last letter that reaches past its advance.
    const int width = static_cast<int>(extent.cx + metrics.tmMaxCharWidth);
    const int height = static_cast<int>(extent.cy);
    if (text.empty() || width <= 0 || height <= 0) {
        return 0;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr) {
        return static_cast<int>(extent.cx);
    }
    const HGDIOBJ previous = ::SelectObject(dc, bitmap);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    constexpr std::uint32_t White = 0x00FFFFFF;
    // Rows of 32-bit pixels have no padding, so one index runs through the whole bitmap.
    for (int i = 0; i < width * height; ++i) {
        pixels[i] = White;
    }
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkMode(dc, TRANSPARENT);
    ::TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
    ::GdiFlush();
    int drawn = 0;
    // Goes from right to left, so the first column with ink is the text's last: ink in column 41
    // gives 42. The break leaves only the inner loop; a nonzero drawn ends the outer one.
    for (int x = width - 1; x >= 0 && drawn == 0; --x) {
        for (int y = 0; y < height; ++y) {
            // The mask drops the top byte, which holds no colour; a smoothed edge's grey counts as
            // ink too.
            if ((pixels[y * width + x] & White) != White) {
                drawn = x + 1;
                break;
            }
        }
    }
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    return drawn;
}

} // namespace kuzo::ui::win32
