// The open-file dialog of each mode as the window sets it up: on the first click, after a choice,
// after a cancel, and for the other button after a choice.
#include "tests/support/Expectations.h"
#include "tests/ui/WindowTest.h"

#include <QCoreApplication>

namespace kuzo::ui::test {

namespace {

// Each row also carries the other mode's button and pattern, so the test can check that a choice
// in one mode leaves the other alone. The patterns begin with a slash because they are joined
// straight to the program folder's path.
struct ModeRow {
    const char* name;
    const char* button;
    const char* otherButton;
    std::string filter;
    std::string pattern;
    std::string otherPattern;
};

void PrintTo(const ModeRow& row, std::ostream* out) {
    *out << row.name;
}

class GuiSourceDialog : public WindowTest, public ::testing::WithParamInterface<ModeRow> {};

TEST_P(GuiSourceDialog, OffersTheProgramFolderUntilAChoiceThenTheChoice) {
    const ModeRow& row = GetParam();
    const std::string programFolder =
        QCoreApplication::applicationDirPath().toStdString() + row.pattern;

    ChooseNext(std::nullopt);
    Click(row.button);
    ASSERT_EQ(dialogs.size(), 1U);
    const OpenFileDialog& first = dialogs[0];
    EXPECT_EQ(first.Flags, 6148);
    EXPECT_EQ(first.DialogTitle, "Select Source File");
    EXPECT_EQ(first.Filter, row.filter);
    EXPECT_EQ(first.FilterIndex, 0);
    EXPECT_EQ(first.FileName, programFolder);
    EXPECT_TRUE(first.CancelError);

    const std::string chosen = dir.Path("chosen.bin");
    kuzo::test::WriteFile(chosen, std::string("not a container"));
    ChooseNext(std::nullopt); // a cancel keeps the program folder
    Click(row.button);
    ChooseNext(QString::fromStdString(chosen));
    Click(row.button);
    ChooseNext(std::nullopt);
    Click(row.button);
    ChooseNext(std::nullopt);
    Click(row.otherButton);

    ASSERT_EQ(dialogs.size(), 5U);
    EXPECT_EQ(dialogs[1].FileName, programFolder);
    EXPECT_EQ(dialogs[3].FileName, chosen);
    EXPECT_EQ(dialogs[3].Filter, row.filter);
    EXPECT_EQ(dialogs[3].FilterIndex, 0);
    // The other button, which has no file of its own, opens where the converted file lies.
    EXPECT_EQ(dialogs[4].FileName, dir.Path(row.otherPattern.substr(1)));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GuiSourceDialog,
    ::testing::Values(ModeRow{"ObbToWad", "cmdSelectFile0", "cmdSelectFile1",
                              "Tarnwhistle Android obb (*.obb)|*.obb|Any file (*.*)|*.*", "/*.obb",
                              "/*.WAD"},
                      ModeRow{"WadToObb", "cmdSelectFile1", "cmdSelectFile0",
                              "Tarnwhistle Android wad (*.WAD)|*.WAD|Any file (*.*)|*.*", "/*.WAD",
                              "/*.obb"}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
