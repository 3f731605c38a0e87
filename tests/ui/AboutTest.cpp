// The About text: on start, on About, and in place of a conversion's log.
#include "tests/ui/WindowTest.h"

namespace kuzo::ui::test {

namespace {

using GuiAbout = WindowTest;

TEST_F(GuiAbout, FillsTheLogOnStart) {
    EXPECT_EQ(LogLines(), AboutLog());
}

TEST_F(GuiAbout, PressedTwiceStillShowsItOnce) {
    Click("cmdHelp");
    Click("cmdHelp");
    EXPECT_EQ(LogLines(), AboutLog());
}

TEST_F(GuiAbout, ReplacesTheLogOfAConversion) {
    ChooseNext(QString::fromStdString(dir.Path("missing.obb")));
    Click("cmdSelectFile0");
    ASSERT_EQ(LogLines(), QStringList{"File not found. Exiting..."});
    Click("cmdHelp");
    EXPECT_EQ(LogLines(), AboutLog());
}

} // namespace

} // namespace kuzo::ui::test
