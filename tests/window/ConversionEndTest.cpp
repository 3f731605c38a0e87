// How the log ends after a conversion that failed: the failure's box comes first, and once it is
// closed the log keeps its text as the conversion's last line, after the lines that came before.
#include "tests/support/ConversionTest.h"
#include "tests/support/Platform.h"
#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

namespace {

using WindowConversionEnd = BehaviourTest;

TEST_F(WindowConversionEnd, AFailureLeavesItsReportAsTheLogsLastLine) {
    kuzo::test::WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(40)));
    kuzo::test::MakeFolder(dir.Path("DATA_ANDROID.WAD")); // in the output's way
    std::vector<std::string> linesWhileTheBoxWasOpen;
    view.AnswerNextBox([&](const Message&) {
        linesWhileTheBoxWasOpen = view.lines;
        return Answer::Ok;
    });
    ChooseNext(dir.Path("game.obb"));
    behaviour.ClickConvert(ObbToWadMode);
    WaitForTheConversion();

    ASSERT_EQ(view.boxes.size(), 1U);
    const Message& report = view.boxes[0];
    ASSERT_EQ(report.kind, MessageKind::FailureReport);
    const std::size_t lineBreak = report.text.find("\r\n");
    ASSERT_NE(lineBreak, std::string::npos) << report.text;
    const std::string description = report.text.substr(lineBreak + 2);
    EXPECT_NE(description.find(dir.Path("DATA_ANDROID.WAD")), std::string::npos) << description;

    std::vector<std::string> expected = kuzo::test::HeaderLines("DATA_ANDROID.WAD", 40);
    EXPECT_EQ(linesWhileTheBoxWasOpen, expected) << "the line comes once the box is closed";
    expected.push_back(report.text.substr(0, lineBreak) + ": " + description);
    EXPECT_EQ(view.lines, expected);
    EXPECT_TRUE(view.lines.back().starts_with("Error #")) << view.lines.back();
    EXPECT_EQ(view.shownLastLines.back(), view.lines.size()) << "the line is in view";
}

TEST_F(WindowConversionEnd, OtherBoxesLeaveNoLine) {
    kuzo::test::WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(40)));
    kuzo::test::WriteFile(dir.Path("DATA_ANDROID.WAD"), std::string("older"));
    view.AnswerNextBox(Answer::No);
    ChooseNext(dir.Path("game.obb"));
    behaviour.ClickConvert(ObbToWadMode);
    WaitForTheConversion();

    ASSERT_EQ(view.boxes.size(), 1U);
    EXPECT_EQ(view.boxes[0].kind, MessageKind::OverwriteQuestion);
    EXPECT_EQ(view.lines.back(), "Exiting...");
}

} // namespace

} // namespace kuzo::ui::test
