#include "ui/WindowLayout.h"

#include <algorithm>

namespace kuzo::ui {

namespace {

// Sizes in pixels at 96 dpi.
constexpr LayoutSize ButtonSize{89, 25};
constexpr int Margin = 16;   // at the top and the left
constexpr int ButtonGap = 7; // between the buttons
constexpr int LogGap = 15;   // between the buttons and the log
constexpr LayoutSize LogSize{321, 275};
// 14 pixels right of the log, 21 below it.
constexpr LayoutSize ClientSize{455, 312};

// Each place is the first version's, scaled as a whole, so that rounding adds up nowhere; what the
// captions need beyond the buttons' size is added to the places after them.
WindowLayout LayOutAt(int scale, LayoutSize captionRoom) {
    const LayoutSize button{Scaled(ButtonSize.width, scale), Scaled(ButtonSize.height, scale)};
    const LayoutSize extra{std::max(0, captionRoom.width - button.width),
                           std::max(0, captionRoom.height - button.height)};
    WindowLayout layout{};
    const int margin = Scaled(Margin, scale);
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const int row = static_cast<int>(i);
        const int top =
            Scaled(Margin + row * (ButtonSize.height + ButtonGap), scale) + row * extra.height;
        layout.buttons[i] = {margin, top, button.width + extra.width, button.height + extra.height};
    }
    const int logLeft = Scaled(Margin + ButtonSize.width + LogGap, scale) + extra.width;
    const int logHeight =
        std::max(Scaled(LogSize.height, scale), layout.buttons.back().Bottom() - margin);
    layout.log = {logLeft, margin, Scaled(LogSize.width, scale), logHeight};
    layout.client = {Scaled(ClientSize.width, scale) + extra.width,
                     Scaled(ClientSize.height, scale) + logHeight - Scaled(LogSize.height, scale)};
    return layout;
}

bool Fits(LayoutSize client, LayoutSize room) {
    return client.width <= room.width && client.height <= room.height;
}

} // namespace

int Scaled(int pixels, int dpi) {
    return (pixels * dpi + BaseDpi / 2) / BaseDpi;
}

int FontScale(int dpi, const FontMeasure& font) {
    const int byEm = font.emPixels * BaseDpi / DefaultFontPixels;
    // Rounded up: the log shows at least as much of a line as in the default size.
    const int byWidth =
        font.defaultLineWidth > 0
            ? (dpi * font.lineWidth + font.defaultLineWidth - 1) / font.defaultLineWidth
            : 0;
    return std::max({dpi, byEm, byWidth});
}

WindowLayout LayOutWindow(LayoutSize captionRoom, int dpi, const FontMeasure& font,
                          LayoutSize room) {
    // Every size grows with the scale, so the first that fits, from the font's down, is the
    // largest; the captions' room holds at every scale.
    int scale = FontScale(dpi, font);
    WindowLayout layout = LayOutAt(scale, captionRoom);
    while (!Fits(layout.client, room) && scale > 1) {
        layout = LayOutAt(--scale, captionRoom);
    }
    return layout;
}

} // namespace kuzo::ui
