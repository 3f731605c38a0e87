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

} // namespace

int Scaled(int pixels, int dpi) {
    return (pixels * dpi + BaseDpi / 2) / BaseDpi;
}

WindowLayout LayOutWindow(LayoutSize captionRoom, int dpi, int fontPixels) {
    // The dpi at which the default font is as large as the window's, where that is more.
    const int scale = std::max(dpi, fontPixels * BaseDpi / DefaultFontPixels);
    // Each place is the first version's, scaled as a whole, so that rounding adds up nowhere; what
    // the captions need beyond the buttons' size is added to the places after them.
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

} // namespace kuzo::ui
