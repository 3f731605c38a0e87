// The log's menu item that has the conversions read their outputs back from the disk: off when the
// window opens, set for the session and used by every conversion after it, never during one, and
// kept nowhere, so that the next window starts without it.
#include "tests/support/Ended.h"
#include "tests/window/BehaviourTest.h"

#include <algorithm>

namespace kuzo::ui::test {

namespace {

using WindowReadBack = BehaviourTest;

const std::string WadReadBack = "Reading back 'DATA_ANDROID.WAD' from the disk...";

bool ReadBack(const std::vector<std::string>& lines) {
    return std::find(lines.begin(), lines.end(), WadReadBack) != lines.end();
}

TEST_F(WindowReadBack, IsSetForTheSessionAndUsedByEachConversionAfterIt) {
    WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(64)));
    EXPECT_FALSE(behaviour.ReadsBack());

    behaviour.SetReadsBack(true);
    behaviour.OpenFiles({"game.obb"}, FilesFrom::Arguments);
    WaitForTheConversion();
    EXPECT_TRUE(ReadBack(view.lines));
    EXPECT_TRUE(kuzo::test::Ended(view.lines));

    // Still set for the next conversion: the obb's own read-back line.
    behaviour.OpenFiles({"DATA_ANDROID.WAD"}, FilesFrom::Arguments);
    WaitForTheConversion();
    EXPECT_TRUE(behaviour.ReadsBack());
    EXPECT_NE(std::find_if(
                  view.lines.begin(), view.lines.end(),
                  [](const std::string& line) { return line.starts_with("Reading back 'main."); }),
              view.lines.end());
    EXPECT_TRUE(kuzo::test::Ended(view.lines));

    behaviour.SetReadsBack(false);
    view.AnswerNextBox(Answer::Yes); // the WAD of the first extraction is replaced
    behaviour.OpenFiles({"game.obb"}, FilesFrom::Arguments);
    WaitForTheConversion();
    EXPECT_FALSE(ReadBack(view.lines));
    EXPECT_TRUE(kuzo::test::Ended(view.lines));

    behaviour.SetReadsBack(true);
    FakeView nextView;
    const WindowBehaviour nextWindow(nextView, programFolder.Dir());
    EXPECT_FALSE(nextWindow.ReadsBack());
}

TEST_F(WindowReadBack, DoesNotChangeDuringAConversion) {
    ChooseNext(BigObb("game.obb"));
    ASSERT_NE(HoldTheNextCopy([&] { behaviour.ClickConvert(ObbToWadMode); }), nullptr);
    behaviour.SetReadsBack(true);
    EXPECT_FALSE(behaviour.ReadsBack());
    ReleaseTheCopy();

    EXPECT_FALSE(ReadBack(view.lines));
    EXPECT_TRUE(kuzo::test::Ended(view.lines));
}

} // namespace

} // namespace kuzo::ui::test
