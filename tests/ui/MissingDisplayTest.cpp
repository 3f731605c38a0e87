// Whether the window can open, told before Qt starts: Qt's platform comes from -platform, else
// QT_QPA_PLATFORM, else Wayland and X11 in turn, and X11 and Wayland need their display.
#include "ui/qt/MissingDisplay.h"

#include "tests/support/Expectations.h"
#include "ui/qt/QtOptions.h"

#include <gtest/gtest.h>

namespace kuzo::ui {
namespace {

// The three texts are compared whole, with the prefix and the final newline, so a change to the
// wording in the program has to be made here too.
constexpr char Neither[] = "kuzo: no display to open the window on: neither DISPLAY nor "
                           "WAYLAND_DISPLAY is set (kuzo-cli converts without a window)\n";
constexpr char NoX11[] = "kuzo: no display to open the window on: DISPLAY is not set (kuzo-cli "
                         "converts without a window)\n";
constexpr char NoWayland[] = "kuzo: no display to open the window on: WAYLAND_DISPLAY is not set "
                             "(kuzo-cli converts without a window)\n";

struct DisplayRow {
    const char* name;
    std::vector<std::string> args; // the program's arguments, Qt's among them
    // In the order that the rows use: DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM. {} leaves them
    // all empty.
    DisplayEnvironment environment;
    const char* missing; // the line, or nullptr where the window opens
};

void PrintTo(const DisplayRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiMissingDisplay : public ::testing::TestWithParam<DisplayRow> {};

TEST_P(GuiMissingDisplay, IsToldBeforeQtStarts) {
    const DisplayRow& row = GetParam();
    // The arguments go through the program's own parser first, so a row also checks that Qt's
    // options arrive in toolkitArguments, which is what MissingDisplay reads.
    const ProgramStart start = ReadProgramArguments(row.args, QtOptions());
    const auto* open = std::get_if<OpenWindow>(&start);
    // get_if gives nullptr when the parser chose another kind of start; the ASSERT stops before
    // open is dereferenced.
    ASSERT_NE(open, nullptr) << "the arguments are not Qt's";
    const std::optional<std::string> missing =
        MissingDisplay(open->toolkitArguments, row.environment);
    // nullptr has its own branch because a std::string must not be built from a null pointer.
    if (row.missing == nullptr) {
        EXPECT_EQ(missing, std::nullopt);
    } else {
        EXPECT_EQ(missing, std::optional<std::string>(row.missing));
    }
}

// A platform that is asked for decides which display counts: with "xcb", a set WAYLAND_DISPLAY
// does not help, and the line names DISPLAY alone. What follows a colon, as in "xcb:nograb", does
// not change the platform. In a list, one usable platform is enough: "xcb;offscreen" opens without
// a display, "wayland;xcb" does not. In QtsLastOptionCounts the later "xcb" replaces "offscreen",
// so DISPLAY is missing.
INSTANTIATE_TEST_SUITE_P(
    Rows, GuiMissingDisplay,
    ::testing::Values(
        DisplayRow{"NothingSet", {}, {}, Neither},
        DisplayRow{"EmptyVariablesAreNone", {}, {"", "", ""}, Neither},
        DisplayRow{"X11Display", {}, {":0", "", ""}, nullptr},
        DisplayRow{"WaylandDisplay", {}, {"", "wayland-0", ""}, nullptr},
        DisplayRow{"X11DisplayAsQtsOption", {"-display", ":0"}, {}, nullptr},
        DisplayRow{"X11AskedForWithoutItsDisplay", {}, {"", "wayland-0", "xcb"}, NoX11},
        DisplayRow{"X11WithItsSettingsWithoutItsDisplay", {}, {"", "", "xcb:nograb"}, NoX11},
        DisplayRow{"WaylandAskedForWithoutItsDisplay", {}, {":0", "", "wayland-egl"}, NoWayland},
        DisplayRow{"BothAskedForInTurn", {}, {"", "", "wayland;xcb"}, Neither},
        DisplayRow{"APlatformWithoutADisplay", {}, {"", "", "offscreen"}, nullptr},
        DisplayRow{"OneOfThePlatformsInTurnNeedsNoDisplay", {}, {"", "", "xcb;offscreen"}, nullptr},
        DisplayRow{
            "QtsOptionOverTheVariable", {"-platform", "offscreen"}, {"", "", "xcb"}, nullptr},
        DisplayRow{"QtsOptionWithTwoDashes", {"--platform", "xcb"}, {"", "", "offscreen"}, NoX11},
        DisplayRow{"QtsLastOptionCounts",
                   {"-platform", "offscreen", "-platform", "xcb"},
                   {"", "wayland-0", ""},
                   NoX11}),
    kuzo::test::RowName());

} // namespace
} // namespace kuzo::ui
