// The folder in which a conversion button's dialog opens when its mode has no file of its own: the
// folder of the last conversion's source, where its output lies, however the source came (the
// other button's dialog, a file given or dropped); before any conversion, the first folder.
#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

namespace {

class WindowDialogFolder : public BehaviourTest {
protected:
    // The initial file name that the dialog of the mode gets at its next showing, which is
    // cancelled.
    std::string NextDialogFile(ConvMode mode) {
        ChooseNext(std::nullopt);
        behaviour.ClickConvert(mode);
        WaitForTheConversion();
        return dialogs.empty() ? std::string() : dialogs.back().FileName;
    }
};

TEST_F(WindowDialogFolder, IsTheFirstFolderBeforeAnyConversion) {
    EXPECT_EQ(NextDialogFile(WadToObbMode), programFolder.Path("*.WAD"));
}

TEST_F(WindowDialogFolder, FollowsTheFileGivenForTheOtherButton) {
    kuzo::test::TempDir elsewhere;
    kuzo::test::WriteFile(elsewhere.Path("game.obb"), ObbHolding(WadBytes(64)));
    behaviour.OpenFiles({elsewhere.Path("game.obb")}, FilesFrom::Arguments);
    WaitForTheConversion();
    ASSERT_EQ(view.lines.back(), "End");

    // The extracted WAD lies there, and so does the next file to build from.
    EXPECT_EQ(NextDialogFile(WadToObbMode), elsewhere.Path("*.WAD"));
    // The button of the file's own mode offers the file itself.
    EXPECT_EQ(NextDialogFile(ObbToWadMode), elsewhere.Path("game.obb"));
}

TEST_F(WindowDialogFolder, FollowsTheLastConversionAndNoCancel) {
    kuzo::test::TempDir first;
    kuzo::test::TempDir second;
    kuzo::test::WriteFile(first.Path("DATA_ANDROID.WAD"), WadBytes(64));
    kuzo::test::WriteFile(second.Path("DATA_ANDROID.WAD"), WadBytes(64));
    ChooseNext(first.Path("DATA_ANDROID.WAD"));
    behaviour.ClickConvert(WadToObbMode);
    WaitForTheConversion();
    EXPECT_EQ(NextDialogFile(ObbToWadMode), first.Path("*.obb"));

    behaviour.OpenFiles({second.Path("DATA_ANDROID.WAD")}, FilesFrom::Drop);
    WaitForTheConversion();
    ASSERT_EQ(view.lines.back(), "End");
    EXPECT_EQ(NextDialogFile(ObbToWadMode), second.Path("*.obb"));
    // Cancelled dialogs of either button chose nothing: the folder stays the last conversion's.
    EXPECT_EQ(NextDialogFile(WadToObbMode), second.Path("DATA_ANDROID.WAD"));
    EXPECT_EQ(NextDialogFile(ObbToWadMode), second.Path("*.obb"));
}

} // namespace

} // namespace kuzo::ui::test
