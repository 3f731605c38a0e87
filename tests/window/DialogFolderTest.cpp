// The folder in which a conversion button's dialog opens when its mode has no file of its own: the
// folder of the last conversion's source, where its output lies, however the source came (the
// other button's dialog, a file given or dropped); before any conversion, the first folder.
#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

namespace {

using WindowDialogFolder = BehaviourTest;

// The initial file name that the dialog of the mode gets at its next showing, which is cancelled.
std::string NextDialogFile(FakeView& view, WindowBehaviour& behaviour, ConvMode mode,
                           const std::function<void()>& wait) {
    view.ChooseNext(std::nullopt);
    behaviour.ClickConvert(mode);
    wait();
    return view.dialogs.empty() ? std::string() : view.dialogs.back().FileName;
}

TEST_F(WindowDialogFolder, IsTheFirstFolderBeforeAnyConversion) {
    const auto wait = [this] { WaitForTheConversion(); };
    EXPECT_EQ(NextDialogFile(view, behaviour, WadToObbMode, wait), programFolder.Path("*.WAD"));
}

TEST_F(WindowDialogFolder, FollowsTheFileGivenForTheOtherButton) {
    kuzo::test::TempDir elsewhere;
    kuzo::test::WriteFile(elsewhere.Path("game.obb"), ObbHolding(WadBytes(64)));
    behaviour.OpenFiles({elsewhere.Path("game.obb")}, FilesFrom::Arguments);
    WaitForTheConversion();
    ASSERT_EQ(view.lines.back(), "End");

    const auto wait = [this] { WaitForTheConversion(); };
    // The extracted WAD lies there, and so does the next file to build from.
    EXPECT_EQ(NextDialogFile(view, behaviour, WadToObbMode, wait), elsewhere.Path("*.WAD"));
    // The button of the file's own mode offers the file itself.
    EXPECT_EQ(NextDialogFile(view, behaviour, ObbToWadMode, wait), elsewhere.Path("game.obb"));
}

TEST_F(WindowDialogFolder, FollowsTheLastConversionAndNoCancel) {
    kuzo::test::TempDir first;
    kuzo::test::TempDir second;
    kuzo::test::WriteFile(first.Path("DATA_ANDROID.WAD"), WadBytes(64));
    kuzo::test::WriteFile(second.Path("DATA_ANDROID.WAD"), WadBytes(64));
    const auto wait = [this] { WaitForTheConversion(); };
    view.ChooseNext(first.Path("DATA_ANDROID.WAD"));
    behaviour.ClickConvert(WadToObbMode);
    WaitForTheConversion();
    EXPECT_EQ(NextDialogFile(view, behaviour, ObbToWadMode, wait), first.Path("*.obb"));

    behaviour.OpenFiles({second.Path("DATA_ANDROID.WAD")}, FilesFrom::Drop);
    WaitForTheConversion();
    ASSERT_EQ(view.lines.back(), "End");
    EXPECT_EQ(NextDialogFile(view, behaviour, ObbToWadMode, wait), second.Path("*.obb"));
    // Cancelled dialogs of either button chose nothing: the folder stays the last conversion's.
    EXPECT_EQ(NextDialogFile(view, behaviour, WadToObbMode, wait), second.Path("DATA_ANDROID.WAD"));
    EXPECT_EQ(NextDialogFile(view, behaviour, ObbToWadMode, wait), second.Path("*.obb"));
}

} // namespace

} // namespace kuzo::ui::test
