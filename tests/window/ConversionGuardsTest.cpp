// What the behaviour itself keeps from a running conversion, whatever the view lets through: a
// second click, About and a double-click do nothing, a stop leaves every file as it was and no box
// comes after it, and a box that is open when the window closes is answered as its Esc would.
#include "core/Host.h"
#include "tests/support/Ended.h"
#include "tests/support/Expectations.h"
#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

namespace {

using WindowDuringAConversion = BehaviourTest;

TEST_F(WindowDuringAConversion, ASecondClickAboutAndADoubleClickAreIgnored) {
    ChooseNext(BigObb("game.obb"));
    ASSERT_NE(HoldTheNextCopy([&] { behaviour.ClickConvert(ObbToWadMode); }), nullptr);
    const std::vector<std::string> logWhileHeld = view.lines;

    // As clicks that a view lets through would come: the buttons may still be enabled there.
    behaviour.ClickConvert(WadToObbMode);
    behaviour.ClickConvert(ObbToWadMode);
    behaviour.ClickAbout();
    behaviour.DoubleClickLine("Leading: 1");
    behaviour.DoubleClickLine("http://kuzo.example.org/");
    EXPECT_EQ(dialogs.size(), 1U) << "no second dialog, so no second conversion";
    EXPECT_EQ(view.lines, logWhileHeld);
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.lineBoxes.empty());
    EXPECT_TRUE(view.links.empty());

    ReleaseTheCopy();
    EXPECT_TRUE(kuzo::test::Ended(view.lines));
    EXPECT_EQ(dialogs.size(), 1U);
}

// The window closed while the dialog is open: the conversion that follows the choice stops, and
// the overwrite question that it would ask is not shown.
TEST_F(WindowDuringAConversion, NoBoxIsShownAfterAStop) {
    kuzo::test::WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(64)));
    kuzo::test::WriteFile(dir.Path("DATA_ANDROID.WAD"), std::string("old"));
    ChooseNext(dir.Path("game.obb"), [this] { EXPECT_FALSE(behaviour.RequestClose()); });
    behaviour.ClickConvert(ObbToWadMode);
    WaitForTheConversion();

    EXPECT_TRUE(view.boxes.empty()) << view.boxes.front().text;
    EXPECT_EQ(kuzo::test::ReadText(dir.Path("DATA_ANDROID.WAD")), "old");
    EXPECT_TRUE(view.closed) << "the window closes at the conversion's end";
}

TEST_F(WindowDuringAConversion, ACloseAnswersTheOpenBoxAsItsEscWouldAndStops) {
    kuzo::test::WriteFile(dir.Path("game.obb"), ObbHolding(WadBytes(64)));
    kuzo::test::WriteFile(dir.Path("DATA_ANDROID.WAD"), std::string("old"));
    ChooseNext(dir.Path("game.obb"));
    view.AnswerNextBox([this](const Message& overwriteQuestion) {
        EXPECT_FALSE(behaviour.RequestClose()) << "the window waits for the conversion's end";
        EXPECT_EQ(view.closeOpenBoxCalls, 1);
        return EscapeAnswer(overwriteQuestion.buttons);
    });
    behaviour.ClickConvert(ObbToWadMode);
    WaitForTheConversion();

    EXPECT_EQ(view.boxes.size(), 1U);
    EXPECT_EQ(kuzo::test::ReadText(dir.Path("DATA_ANDROID.WAD")), "old");
    EXPECT_TRUE(view.closed);
}

TEST_F(WindowDuringAConversion, ACloseWithoutAConversionClosesAtOnce) {
    EXPECT_TRUE(behaviour.RequestClose());
    EXPECT_EQ(view.closeOpenBoxCalls, 0);
}

struct EscapeRow {
    const char* name;
    Buttons buttons;
    Answer answer;
};

void PrintTo(const EscapeRow& row, std::ostream* out) {
    *out << row.name;
}

class WindowEscapeAnswer : public ::testing::TestWithParam<EscapeRow> {};

// Esc, a box's close button and a box that nobody may be asked any more all take this answer.
TEST_P(WindowEscapeAnswer, IsWhatChangesLeast) {
    EXPECT_EQ(EscapeAnswer(GetParam().buttons), GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Boxes, WindowEscapeAnswer,
                         ::testing::Values(EscapeRow{"Notice", Buttons::Ok, Answer::Ok},
                                           EscapeRow{"Overwrite", Buttons::YesNo, Answer::No},
                                           EscapeRow{"Edition", Buttons::YesNoCancel,
                                                     Answer::Cancel}),
                         kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
