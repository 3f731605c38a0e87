#include "cli/OptionTable.h"

#include "cli/Usage.h"

#include <gtest/gtest.h>
#include <string>
#include <variant>

namespace kuzo::cli {
namespace {

std::string TestName(const ::testing::TestParamInfo<Option>& info) {
    std::string name;
    for (const char c : info.param.name) {
        if (c != '-') {
            name += c;
        }
    }
    return name;
}

std::string UsageErrorOf(const std::vector<std::string>& args) {
    const Request request = ParseArguments(args);
    return std::holds_alternative<UsageError>(request) ? std::get<UsageError>(request).message : "";
}

// Each option of the table, as the argument reading and --help take it; an option added to the
// table is tested here as it is added.
class EveryOption : public ::testing::TestWithParam<Option> {};

TEST_P(EveryOption, IsReadByTheCommandsThatTakeItAndNamedByTheOthers) {
    const Option& option = GetParam();
    for (const CommandInfo& command : Commands()) {
        const std::vector<std::string> args{command.name, option.name, "a"};
        const std::string error = UsageErrorOf(args);
        if (option.takenBy == NoCommand) {
            // A request of its own, wherever it stands.
            EXPECT_EQ(error, "") << command.name;
            EXPECT_FALSE(std::holds_alternative<CommandRequest>(ParseArguments(args)))
                << command.name;
        } else if ((option.takenBy & command.set) == 0) {
            EXPECT_EQ(error, std::string(command.name) + " does not take " + option.name);
        } else if (option.TakesValue()) {
            EXPECT_EQ(UsageErrorOf({command.name, option.name}),
                      option.name + " needs a value: " + option.rule);
        } else {
            EXPECT_EQ(error, "") << command.name;
        }
    }
}

// Its line of the option list names it and begins its words.
TEST_P(EveryOption, StandsInTheHelpWithItsWords) {
    const Option& option = GetParam();
    const std::string help = HelpText();
    const std::string words = option.help.substr(0, option.help.find('\n'));
    std::size_t lines = 0;
    for (std::size_t start = 0, end; (end = help.find('\n', start)) != std::string::npos;
         start = end + 1) {
        const std::string line = help.substr(start, end - start);
        lines += line.starts_with("  -") && line.ends_with("  " + words) &&
                 line.find(LongSpelling(option)) != std::string::npos;
    }
    EXPECT_EQ(lines, 1u) << help;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryOption, ::testing::ValuesIn(Options()), TestName);

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

// The synopsis is filled: no line is wider than 80 columns, and each continuation line begins
// with an item that did not fit on the line before. Its options are each command's, in brackets.
TEST(Usage, FillsTheSynopsisOfEachCommandToEightyColumns) {
    const std::vector<std::string> lines = Lines(UsageText());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Usage:");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 80u) << lines[i];
        const std::size_t indent = lines[i].find_first_not_of(' ');
        if (indent == 2) {
            continue;
        }
        const std::string rest = lines[i].substr(indent);
        const std::string firstItem =
            rest.substr(0, rest.front() == '[' ? rest.find(']') + 1 : rest.find(' '));
        EXPECT_GT(lines[i - 1].size() + 1 + firstItem.size(), 80u)
            << "'" << firstItem << "' would fit after: " << lines[i - 1];
    }
    for (const CommandInfo& command : Commands()) {
        const std::string start = "  kuzo-cli " + std::string(command.name) + " ";
        std::string synopsis;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].starts_with(start)) {
                synopsis = lines[i];
                for (; i + 1 < lines.size() && lines[i + 1].starts_with("   "); ++i) {
                    synopsis += " " + lines[i + 1].substr(lines[i + 1].find_first_not_of(' '));
                }
            }
        }
        for (const Option& option : Options()) {
            // By the short name where there is one: [-C DIR], [--overwrite | --no-overwrite].
            const std::string piece = option.shortName.empty() ? LongSpelling(option)
                                      : option.valueName.empty()
                                          ? option.shortName
                                          : option.shortName + " " + option.valueName;
            bool shown = false;
            for (const char* before : {"[", "| "}) {
                for (const char* after : {"]", " |"}) {
                    shown = shown || synopsis.find(before + piece + after) != std::string::npos;
                }
            }
            EXPECT_EQ(shown, (option.takenBy & command.set) != 0)
                << option.name << ": " << synopsis;
        }
        EXPECT_TRUE(synopsis.ends_with(" FILE...")) << synopsis;
    }
}

} // namespace
} // namespace kuzo::cli
