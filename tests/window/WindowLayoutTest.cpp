// The window's layout in numbers, as both windows take it: the first version's pixels at the
// default font, scaled as a whole at another dpi and with a larger font, by its em or the width of
// its letters, buttons that grow to captions that need more room still, with the log and the
// window keeping their margins, and a scale that stops where the window fits the screen.
#include "ui/WindowLayout.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo::ui {

// Found by GoogleTest next to the type.
void PrintTo(const LayoutRect& rect, std::ostream* out) {
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << " x " << rect.height;
}

namespace {

// The room of a screen on which the window never runs out of it.
constexpr LayoutSize Unlimited{10000, 10000};
// An 800 x 600 screen with a frame of 4 pixels across and 30 down.
constexpr LayoutSize SmallScreen{796, 570};

// A font of the given em whose letters grow with it, as the default face's do.
constexpr FontMeasure Em(int pixels) {
    return {pixels, 300, 300};
}

struct LayoutRow {
    const char* name;
    LayoutSize captionRoom;
    int dpi;
    FontMeasure font;
    LayoutSize room;
    std::array<LayoutRect, 3> buttons;
    LayoutRect log;
    LayoutSize client;
};

void PrintTo(const LayoutRow& row, std::ostream* out) {
    *out << row.name;
}

class WindowLayoutNumbers : public ::testing::TestWithParam<LayoutRow> {};

TEST_P(WindowLayoutNumbers, PlaceEveryControl) {
    const LayoutRow& row = GetParam();
    const WindowLayout layout = LayOutWindow(row.captionRoom, row.dpi, row.font, row.room);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(layout.buttons[i], row.buttons[i]) << "button " << i;
    }
    EXPECT_EQ(layout.log, row.log);
    EXPECT_EQ(layout.client, row.client);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, WindowLayoutNumbers,
    ::testing::Values(
        // The first version's twips divided by 15: a 455 x 312 client area.
        LayoutRow{"DefaultFont",
                  {75, 23},
                  96,
                  Em(12),
                  Unlimited,
                  {LayoutRect{16, 16, 89, 25}, {16, 48, 89, 25}, {16, 80, 89, 25}},
                  {120, 16, 321, 275},
                  {455, 312}},
        // Wine's message font, Tahoma 8.
        LayoutRow{"SmallerFont",
                  {70, 21},
                  96,
                  Em(11),
                  Unlimited,
                  {LayoutRect{16, 16, 89, 25}, {16, 48, 89, 25}, {16, 80, 89, 25}},
                  {120, 16, 321, 275},
                  {455, 312}},
        LayoutRow{"CaptionsThatJustFit",
                  {89, 25},
                  96,
                  Em(12),
                  Unlimited,
                  {LayoutRect{16, 16, 89, 25}, {16, 48, 89, 25}, {16, 80, 89, 25}},
                  {120, 16, 321, 275},
                  {455, 312}},
        // 150 %: each place scaled as a whole and rounded, 133.5 to 134.
        LayoutRow{"At144Dpi",
                  {110, 33},
                  144,
                  Em(18),
                  Unlimited,
                  {LayoutRect{24, 24, 134, 38}, {24, 72, 134, 38}, {24, 120, 134, 38}},
                  {180, 24, 482, 413},
                  {683, 468}},
        // 16 points, 21 pixels: every place grows by 21 / 12 as at 168 dpi, the log with them.
        LayoutRow{"SixteenPointFont",
                  {133, 40},
                  96,
                  Em(21),
                  Unlimited,
                  {LayoutRect{28, 28, 156, 44}, {28, 84, 156, 44}, {28, 140, 156, 44}},
                  {210, 28, 562, 481},
                  {796, 546}},
        // At 144 dpi 16 points are 32 pixels: as at 256 dpi.
        LayoutRow{"SixteenPointFontAt144Dpi",
                  {200, 60},
                  144,
                  Em(32),
                  Unlimited,
                  {LayoutRect{43, 43, 237, 67}, {43, 128, 237, 67}, {43, 213, 237, 67}},
                  {320, 43, 856, 733},
                  {1213, 832}},
        // Wider captions widen all three buttons alike; the log moves right, the window widens.
        LayoutRow{"WiderCaptions",
                  {140, 25},
                  96,
                  Em(12),
                  Unlimited,
                  {LayoutRect{16, 16, 140, 25}, {16, 48, 140, 25}, {16, 80, 140, 25}},
                  {171, 16, 321, 275},
                  {506, 312}},
        // Taller captions push the buttons down; past the log's bottom the log and the window grow.
        LayoutRow{"TallerCaptions",
                  {89, 100},
                  96,
                  Em(12),
                  Unlimited,
                  {LayoutRect{16, 16, 89, 100}, {16, 123, 89, 100}, {16, 230, 89, 100}},
                  {120, 16, 321, 314},
                  {455, 351}},
        // A wide font's captions may need more than its size gives the buttons.
        LayoutRow{"WideCaptionsOfALargerFont",
                  {170, 40},
                  96,
                  Em(21),
                  Unlimited,
                  {LayoutRect{28, 28, 170, 44}, {28, 84, 170, 44}, {28, 140, 170, 44}},
                  {224, 28, 562, 481},
                  {810, 546}},
        // Letters that grow more than the em, as a hinted face's may from 12 to 21 pixels (453 /
        // 257): the scale follows their width, so that the log shows as much of a line.
        LayoutRow{"AFaceWhoseLettersGrowMoreThanItsEm",
                  {133, 40},
                  96,
                  {21, 453, 257},
                  Unlimited,
                  {LayoutRect{28, 28, 158, 44}, {28, 85, 158, 44}, {28, 142, 158, 44}},
                  {213, 28, 568, 487},
                  {806, 553}},
        // Letters that grow less than the em (448 / 262) leave the em's scale.
        LayoutRow{"AFaceWhoseLettersGrowLessThanItsEm",
                  {133, 40},
                  96,
                  {21, 448, 262},
                  Unlimited,
                  {LayoutRect{28, 28, 156, 44}, {28, 84, 156, 44}, {28, 140, 156, 44}},
                  {210, 28, 562, 481},
                  {796, 546}},
        // 18 points would make the window 910 x 624: on an 800 x 600 screen the scale stops at
        // 168 dpi, the largest whose window fits.
        LayoutRow{"EighteenPointsOnASmallScreen",
                  {150, 46},
                  96,
                  Em(24),
                  SmallScreen,
                  {LayoutRect{28, 28, 156, 46}, {28, 86, 156, 46}, {28, 144, 156, 46}},
                  {210, 28, 562, 481},
                  {796, 546}},
        // Captions that need more than the buttons of the capped scale make it smaller still.
        LayoutRow{"WideCaptionsOnASmallScreen",
                  {175, 48},
                  96,
                  Em(24),
                  SmallScreen,
                  {LayoutRect{27, 27, 175, 48}, {27, 87, 175, 48}, {27, 147, 175, 48}},
                  {228, 27, 542, 464},
                  {793, 527}},
        // The cap holds under the dpi too: 200 % on an 800 x 600 screen.
        LayoutRow{"At192DpiOnASmallScreen",
                  {180, 50},
                  192,
                  Em(24),
                  SmallScreen,
                  {LayoutRect{27, 27, 180, 50}, {27, 89, 180, 50}, {27, 150, 180, 50}},
                  {232, 27, 538, 461},
                  {794, 523}}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui
