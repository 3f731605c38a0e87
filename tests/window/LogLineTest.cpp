// A double-click of a log line, or Enter on the selected one: nothing for an empty line, the
// browser for a line that is a web address, and a box with the whole line for any other, also for
// a line that only holds an address somewhere inside, as a stored name logged by a conversion can.
#include "tests/support/Expectations.h"
#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

namespace {

enum class Outcome { Nothing, Link, Box };

struct LineRow {
    const char* name;
    std::string line;
    Outcome outcome;
};

void PrintTo(const LineRow& row, std::ostream* out) {
    *out << row.name;
}

class WindowLogLine : public BehaviourTest, public ::testing::WithParamInterface<LineRow> {};

TEST_P(WindowLogLine, FollowsTheLinkRule) {
    const LineRow& row = GetParam();
    behaviour.DoubleClickLine(row.line);

    EXPECT_EQ(view.links, row.outcome == Outcome::Link ? std::vector<std::string>{row.line}
                                                       : std::vector<std::string>{});
    EXPECT_TRUE(view.boxes.empty()) << "a line is shown in the box that shows a line whole";
    ASSERT_EQ(view.lineBoxes.size(), row.outcome == Outcome::Box ? 1U : 0U);
    if (row.outcome == Outcome::Box) {
        EXPECT_EQ(view.lineBoxes[0],
                  (Message{row.line, Buttons::Ok, Icon::None, DefaultButton::First, "Kuzo"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WindowLogLine,
    ::testing::Values(LineRow{"Empty", "", Outcome::Nothing},
                      LineRow{"Text", "This program can:", Outcome::Box},
                      LineRow{"Address", "http://kuzo.example.org/", Outcome::Link},
                      LineRow{"SchemeAlone", "http://", Outcome::Link},
                      LineRow{"UpperCaseScheme", "HTTP://kuzo.example.org/", Outcome::Box},
                      LineRow{"SecureScheme", "https://kuzo.example.org/", Outcome::Box},
                      LineRow{"AddressInsideAStoredName", "FName from file: http://x",
                              Outcome::Box},
                      LineRow{"AddressAfterASpace", " http://kuzo.example.org/", Outcome::Box}),
    kuzo::test::RowName());

} // namespace

} // namespace kuzo::ui::test
