// Where the window's controls stand, for every toolkit: the first version's pixel places at 96 dpi
// (its twips divided by 15), scaled to the window's dpi, with the buttons widened and heightened to
// their captions (and the log and the window with them, keeping the margins) when the font needs
// more room than they had, as a larger text size in the desktop's settings does.
#pragma once

#include <array>

namespace kuzo::ui {

struct LayoutRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const { return left + width; }
    int Bottom() const { return top + height; }
    bool operator==(const LayoutRect&) const = default;
};

struct LayoutSize {
    int width = 0;
    int height = 0;

    bool operator==(const LayoutSize&) const = default;
};

struct WindowLayout {
    std::array<LayoutRect, 3> buttons; // obb->WAD, WAD->obb, About, in the client area
    LayoutRect log;
    LayoutSize client;
};

// The scale of every size of the layout: 96 at 100 %.
inline constexpr int BaseDpi = 96;

// A length in pixels at BaseDpi, at the given dpi, rounded to the nearest pixel.
int Scaled(int pixels, int dpi);

// captionRoom: what the largest caption needs inside a button, its border and padding included, in
// pixels at dpi; each button takes the larger of that and its size of the first version.
WindowLayout LayOutWindow(LayoutSize captionRoom, int dpi);

} // namespace kuzo::ui
