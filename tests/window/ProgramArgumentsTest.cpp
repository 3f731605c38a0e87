// The window program's arguments: files to convert, help and the version printed without a window,
// and an unknown option named, as kuzo-cli reads its own.
#include "ui/ProgramArguments.h"

#include "tests/support/Expectations.h"

#include <gtest/gtest.h>

namespace kuzo::ui {

// Found by GoogleTest next to the type.
void PrintTo(const ProgramStart& start, std::ostream* out) {
    if (const auto* window = std::get_if<OpenWindow>(&start)) {
        *out << "a window with " << ::testing::PrintToString(window->files);
    } else if (const auto* text = std::get_if<PrintText>(&start)) {
        *out << "printed: " << text->text;
    } else {
        *out << "usage error: " << std::get<UsageError>(start).text;
    }
}

namespace {

const std::string Usage = "Usage:\n"
                          "  kuzo [FILE]\n"
                          "  kuzo --help | -h\n"
                          "  kuzo --version\n";

struct ArgumentsRow {
    const char* name;
    std::vector<std::string> args;
    ProgramStart start;
};

void PrintTo(const ArgumentsRow& row, std::ostream* out) {
    *out << row.name;
}

class WindowProgramArguments : public ::testing::TestWithParam<ArgumentsRow> {};

TEST_P(WindowProgramArguments, AreReadLeftToRight) {
    EXPECT_EQ(ReadProgramArguments(GetParam().args), GetParam().start);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WindowProgramArguments,
    ::testing::Values(
        ArgumentsRow{"None", {}, OpenWindow{}},
        ArgumentsRow{"OneFile", {"game.obb"}, OpenWindow{{"game.obb"}}},
        // Several go to the window, which refuses them with a box.
        ArgumentsRow{"SeveralFiles", {"a.obb", "b.wad"}, OpenWindow{{"a.obb", "b.wad"}}},
        ArgumentsRow{"Version", {"--version"}, PrintText{"kuzo 0.0.2\n"}},
        ArgumentsRow{"VersionAfterAFile", {"game.obb", "--version"}, PrintText{"kuzo 0.0.2\n"}},
        ArgumentsRow{
            "DashDashMakesAFileOfAnOption", {"--", "--help", "-h"}, OpenWindow{{"--help", "-h"}}},
        ArgumentsRow{"ALoneDashIsAFile", {"-"}, OpenWindow{{"-"}}},
        ArgumentsRow{
            "UnknownOption", {"--bogus"}, UsageError{"kuzo: unknown option '--bogus'\n" + Usage}},
        ArgumentsRow{"UnknownOptionBeforeHelp",
                     {"-x", "--help"},
                     UsageError{"kuzo: unknown option '-x'\n" + Usage}},
        // A control byte cannot reach the terminal that shows the error.
        ArgumentsRow{"UnknownOptionWithAnEscape",
                     {"--\x1b[2J"},
                     UsageError{"kuzo: unknown option '--\xE2\x90\x9B[2J'\n" + Usage}}),
    kuzo::test::RowName());

class WindowProgramHelp : public ::testing::TestWithParam<std::string> {};

TEST_P(WindowProgramHelp, ShowsTheUsageAndEveryOption) {
    const ProgramStart start = ReadProgramArguments({GetParam()});
    const auto* help = std::get_if<PrintText>(&start);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->text.starts_with(Usage)) << help->text;
    for (const char* option : {"-h, --help", "--version"}) {
        EXPECT_NE(help->text.find(option), std::string::npos) << option;
    }
}

INSTANTIATE_TEST_SUITE_P(Spellings, WindowProgramHelp, ::testing::Values("--help", "-h"),
                         [](const auto& info) { return info.param == "-h" ? "Short" : "Long"; });

} // namespace

} // namespace kuzo::ui
