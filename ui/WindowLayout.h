// Where the window's controls stand, for every toolkit: the first version's pixel places at 96 dpi
// (its twips divided by 15) in the default font, scaled to the window's dpi, and further with a
// font larger than the default, as a dialog's sizes in dialog units grow with its font, so that the
// log shows as much of a line in any font. Where a font's captions still need more room than the
// buttons have, the buttons widen and heighten to them, and the log and the window with them. The
// window never grows past the room that the screen has for it: the scale stops where it fits.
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
// The size of the default font, 9 points, as the height of its letters' em in pixels at BaseDpi:
// the font of dialogs on Windows (Segoe UI 9) and Qt's own (Sans Serif 9).
inline constexpr int DefaultFontPixels = 12;
// How wide a message box's text may be before it wraps, in pixels at BaseDpi: about 80 letters of
// the default font, the lines of a few words in which a question reads best. The box of a log line
// wraps only at the screen's edge.
inline constexpr int MessageTextWidth = 480;
// A log line as long as those that name an obb, by whose width a font's letters are measured.
inline constexpr char MeasuredLine[] = "FName: main.___.com.tarnwhistle.android.obb ";

// The window's font as the layout takes it, in pixels at the window's dpi: the height of its
// letters' em (the size that it was asked for, not what a face's rounded metrics make of it), the
// width of MeasuredLine in it, and that width in the same face at the default size. A face's
// letters need not grow with its size exactly: hinting widens some sizes more than others.
struct FontMeasure {
    int emPixels = 0;
    int lineWidth = 0;
    int defaultLineWidth = 0;
};

// A length in pixels at BaseDpi, at the given dpi, rounded to the nearest pixel.
int Scaled(int pixels, int dpi);

// The dpi at which the first version's sizes fit the font: the window's own, or more for a font
// that is larger than the default, by its em or by the width of its letters, whichever is more.
int FontScale(int dpi, const FontMeasure& font);

// captionRoom: what the largest caption needs inside a button, its border and padding included, in
// pixels at dpi. room: the largest client area that the screen's available room holds, the frame
// taken off. A font no larger than the default keeps the first version's sizes at the dpi; where
// those do not fit the room, the scale is brought down until they do.
WindowLayout LayOutWindow(LayoutSize captionRoom, int dpi, const FontMeasure& font,
                          LayoutSize room);

} // namespace kuzo::ui
