// The log while a conversion adds lines: the newest line stays in view; a user who has scrolled up
// to read keeps the view until the conversion ends, and then the last line comes into view.
#include "tests/support/Ended.h"
#include "tests/window/BehaviourTest.h"

#include <numeric>

namespace kuzo::ui::test {

namespace {

// 1, 2, ... count: the log's length at each line that was followed.
std::vector<std::size_t> EveryLine(std::size_t count) {
    std::vector<std::size_t> lengths(count);
    std::iota(lengths.begin(), lengths.end(), std::size_t{1});
    return lengths;
}

using WindowLog = BehaviourTest;

TEST_F(WindowLog, FollowsTheNewestLineOfAConversion) {
    ChooseNext(BigObb("game.obb"));
    behaviour.ClickConvert(ObbToWadMode);
    WaitForTheConversion();

    ASSERT_TRUE(kuzo::test::Ended(view.lines));
    ASSERT_GT(view.lines.size(), FakeView::VisibleLines) << "the lines fill the list";
    std::vector<std::size_t> expected = EveryLine(view.lines.size());
    expected.push_back(view.lines.size()); // once more at the end
    EXPECT_EQ(view.shownLastLines, expected);
    EXPECT_TRUE(view.LogShowsLastLine());
}

TEST_F(WindowLog, LeavesAViewScrolledUpUntilTheEndThenShowsTheLastLine) {
    ChooseNext(BigObb("game.obb"));
    ASSERT_NE(HoldTheNextCopy([&] { behaviour.ClickConvert(ObbToWadMode); }), nullptr);
    // What the conversion posted before it was held, it posted before the hold began.
    ASSERT_TRUE(view.RunUntil([] { return true; }));
    const std::size_t linesBeforeTheScroll = view.lines.size();
    ASSERT_EQ(view.shownLastLines, EveryLine(linesBeforeTheScroll));
    ASSERT_GT(linesBeforeTheScroll, FakeView::VisibleLines) << "the lines fill the list";

    view.ScrollUp(); // to read an earlier line
    ReleaseTheCopy();

    ASSERT_TRUE(kuzo::test::Ended(view.lines));
    ASSERT_GT(view.lines.size(), linesBeforeTheScroll + 1);
    std::vector<std::size_t> expected = EveryLine(linesBeforeTheScroll);
    expected.push_back(view.lines.size()); // only at the end
    EXPECT_EQ(view.shownLastLines, expected);
    EXPECT_TRUE(view.LogShowsLastLine());
}

TEST_F(WindowLog, ACancelledDialogLeavesTheViewAsItWas) {
    ChooseNext(std::nullopt);
    behaviour.ClickConvert(ObbToWadMode);
    WaitForTheConversion();
    EXPECT_TRUE(view.shownLastLines.empty());
}

TEST_F(WindowLog, AboutIsShownFromItsFirstLine) {
    behaviour.ClickAbout();
    EXPECT_EQ(view.lines.size(), 13U);
    EXPECT_TRUE(view.shownLastLines.empty());
}

} // namespace

} // namespace kuzo::ui::test
