// The window program's arguments: files to convert, help and the version printed without a window,
// an unknown option named, as kuzo-cli reads its own, and the toolkit's options with their values.
#include "ui/ProgramArguments.h"

#include "tests/support/Expectations.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kuzo::ui {

// Found by GoogleTest next to the type.
void PrintTo(const ProgramStart& start, std::ostream* out) {
    if (const auto* window = std::get_if<OpenWindow>(&start)) {
        *out << "a window with " << ::testing::PrintToString(window->files);
        for (const ToolkitArgument& argument : window->toolkitArguments) {
            *out << ", toolkit option " << argument.name << "=" << argument.value << " given as "
                 << ::testing::PrintToString(argument.given);
        }
    } else if (const auto* text = std::get_if<PrintText>(&start)) {
        *out << "printed: " << text->text << "in a box: " << text->inABox;
    } else {
        *out << "usage error: " << std::get<UsageError>(start).text;
    }
}

namespace {

// Expected word for word at the end of each usage error and at the start of the help, so a change
// of the program's usage text has to be made here too.
const std::string Usage = "Usage:\n"
                          "  kuzo [FILE]\n"
                          "  kuzo --help | -h | /?\n"
                          "  kuzo --version\n";

// One command line and the whole result expected of it. The args hold no program name: an empty
// list means that the program was started without arguments.
struct ArgumentsRow {
    const char* name;
    std::vector<std::string> args;
    ProgramStart start;
};

// Without this, GoogleTest would print a failing row as raw bytes.
void PrintTo(const ArgumentsRow& row, std::ostream* out) {
    *out << row.name;
}

// A toolkit's options of each kind, as Qt has them.
constexpr ToolkitOption Toolkit[] = {{"platform", ToolkitOption::Value::Next},
                                     {"reverse", ToolkitOption::Value::None},
                                     {"style", ToolkitOption::Value::NextOrJoined}};

// The empty second list is part of the expectation: none of the arguments was taken for a toolkit
// option.
OpenWindow Files(std::vector<std::string> files) {
    return {std::move(files), {}};
}

// Each toolkit argument is its name without dashes, its value, and the arguments as they were
// given. So "--platform offscreen" is expected as "platform", "offscreen" and the two original
// strings, dashes included.
OpenWindow WithToolkit(std::vector<std::string> files, std::vector<ToolkitArgument> toolkit) {
    return {std::move(files), std::move(toolkit)};
}

class WindowProgramArguments : public ::testing::TestWithParam<ArgumentsRow> {};

TEST_P(WindowProgramArguments, AreReadLeftToRight) {
    // Every row is read with the same three toolkit options, so the rows differ in their arguments
    // alone.
    EXPECT_EQ(ReadProgramArguments(GetParam().args, Toolkit), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowProgramArguments,
    ::testing::Values(
        ArgumentsRow{"None", {}, OpenWindow{}},
        ArgumentsRow{"OneFile", {"game.obb"}, Files({"game.obb"})},
        // Several go to the window, which refuses them with a box.
        ArgumentsRow{"SeveralFiles", {"a.obb", "b.wad"}, Files({"a.obb", "b.wad"})},
        ArgumentsRow{"Version", {"--version"}, PrintText{"kuzo 0.0.2\n", "kuzo 0.0.2\n"}},
        ArgumentsRow{"VersionAfterAFile",
                     {"game.obb", "--version"},
                     PrintText{"kuzo 0.0.2\n", "kuzo 0.0.2\n"}},
        ArgumentsRow{"DashDashMakesAFileOfAnOption",
                     {"--", "--help", "-h", "/?", "-platform"},
                     Files({"--help", "-h", "/?", "-platform"})},
        ArgumentsRow{"ALoneDashIsAFile", {"-"}, Files({"-"})},
        ArgumentsRow{
            "UnknownOption", {"--bogus"}, UsageError{"kuzo: unknown option '--bogus'\n" + Usage}},
        ArgumentsRow{"UnknownOptionBeforeHelp",
                     {"-x", "--help"},
                     UsageError{"kuzo: unknown option '-x'\n" + Usage}},
        // A control byte cannot reach the terminal that shows the error.
        ArgumentsRow{"UnknownOptionWithAnEscape",
                     {"--\x1b[2J"},
                     UsageError{"kuzo: unknown option '--\xE2\x90\x9B[2J'\n" + Usage}},
        // The toolkit's options, with one dash or two, take their values with them, whatever
        // those look like, so that no value is read as a FILE or an option.
        ArgumentsRow{
            "ToolkitOptionWithItsValue",
            {"-platform", "offscreen", "game.obb"},
            WithToolkit({"game.obb"}, {{"platform", "offscreen", {"-platform", "offscreen"}}})},
        ArgumentsRow{
            "ToolkitOptionWithTwoDashes",
            {"game.obb", "--platform", "offscreen"},
            WithToolkit({"game.obb"}, {{"platform", "offscreen", {"--platform", "offscreen"}}})},
        ArgumentsRow{"ToolkitValueThatLooksLikeAnOption",
                     {"-platform", "--help"},
                     WithToolkit({}, {{"platform", "--help", {"-platform", "--help"}}})},
        ArgumentsRow{"ToolkitOptionWithoutAValue",
                     {"-reverse", "game.obb"},
                     WithToolkit({"game.obb"}, {{"reverse", "", {"-reverse"}}})},
        ArgumentsRow{"ToolkitValueJoined",
                     {"-style=fusion", "game.obb"},
                     WithToolkit({"game.obb"}, {{"style", "fusion", {"-style=fusion"}}})},
        ArgumentsRow{"ToolkitValueNotJoined",
                     {"--style", "fusion"},
                     WithToolkit({}, {{"style", "fusion", {"--style", "fusion"}}})},
        ArgumentsRow{"ToolkitOptionsInTheirOrder",
                     {"-reverse", "-platform", "xcb", "-platform", "offscreen"},
                     WithToolkit({}, {{"reverse", "", {"-reverse"}},
                                      {"platform", "xcb", {"-platform", "xcb"}},
                                      {"platform", "offscreen", {"-platform", "offscreen"}}})},
        ArgumentsRow{"ToolkitValueMissing",
                     {"game.obb", "-platform"},
                     UsageError{"kuzo: option '-platform' needs a value\n" + Usage}},
        ArgumentsRow{"ToolkitOptionThatTakesNoJoinedValue",
                     {"-platform=offscreen"},
                     UsageError{"kuzo: unknown option '-platform=offscreen'\n" + Usage}},
        ArgumentsRow{"ToolkitOptionWithThreeDashes",
                     {"---platform", "offscreen"},
                     UsageError{"kuzo: unknown option '---platform'\n" + Usage}}),
    kuzo::test::RowName());

// The parameter is one spelling of the help option, given as the only argument.
class WindowProgramHelp : public ::testing::TestWithParam<std::string> {};

// The lines of the text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The same help for a terminal and for a box: its prose in lines that an 80-column terminal breaks
// no further, and for a box, which wraps to its own width, unwrapped in one paragraph.
TEST_P(WindowProgramHelp, ShowsTheUsageAndEveryOption) {
    const ProgramStart start = ReadProgramArguments({GetParam()}, Toolkit);
    const auto* help = std::get_if<PrintText>(&start);
    ASSERT_NE(help, nullptr);
    for (const std::string* text : {&help->text, &help->inABox}) {
        EXPECT_TRUE(text->starts_with(Usage)) << *text;
        for (const char* option : {"-h, --help, /?  show this help", "--version"}) {
            EXPECT_NE(text->find(option), std::string::npos) << option;
        }
    }
    const std::vector<std::string> lines = Lines(help->text);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 79U) << line;
    }
    const std::string prose = "Opens the window. A FILE given is converted at once, as if it had "
                              "been chosen in the dialog of its mode: a name that ends in .obb "
                              "(in any letter case) is extracted, any other file is built. "
                              "Several files are refused, as a drop of several is.";
    const std::vector<std::string> boxLines = Lines(help->inABox);
    EXPECT_NE(std::find(boxLines.begin(), boxLines.end(), prose), boxLines.end()) << help->inABox;
    // The terminal's lines are the same words: only the line breaks differ.
    std::string joined = help->text;
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_NE(joined.find(prose), std::string::npos) << help->text;
    EXPECT_GT(lines.size(), boxLines.size());
}

INSTANTIATE_TEST_SUITE_P(Spellings, WindowProgramHelp, ::testing::Values("--help", "-h", "/?"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so the spellings themselves cannot serve. "--help" falls
                             // through to "Long", and so would a newly added spelling, whose name
                             // would then be a duplicate that GoogleTest rejects; give it a case
                             // of its own.
                             return info.param == "-h"   ? "Short"
                                    : info.param == "/?" ? "Windows"
                                                         : "Long";
                         });

} // namespace

} // namespace kuzo::ui
