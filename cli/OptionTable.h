// The one table of kuzo-cli's commands and options. The argument reading, the usage and --help,
// the answers that the terminal names, and, through kuzo-cli-docs at build time, the man page and
// the bash completion are all read from it: an option added here reaches each of them.
#pragma once

#include "cli/CommandLine.h"
#include "core/Host.h"

#include <optional>
#include <string>
#include <vector>

namespace kuzo::cli {

// The commands that take an option, as a set.
enum CommandSet : unsigned { ExtractCommand = 1, BuildCommand = 2, CheckCommand = 4 };
inline constexpr unsigned EveryCommand = ExtractCommand | BuildCommand | CheckCommand;
// --help and --version: a request of their own, wherever they stand, not a command's option.
inline constexpr unsigned NoCommand = 0;

struct CommandInfo {
    Command command;
    const char* name;
    CommandSet set;
    // What it does, for --help; lines are separated by "\n".
    const char* help;
    // The files that it reads, by their extensions in lower case, for the completion.
    std::vector<std::string> reads;
};

// What bash offers for an option's value.
enum class ValueCompletion { Nothing, Folders, Values };

struct Option {
    OptionKind kind = OptionKind::Help;
    std::string name{};      // "--output-dir"
    std::string shortName{}; // "-C"; empty: none
    // An option with a value shows it by its name ("DIR") or by the values that it takes; a flag
    // has neither.
    std::string valueName{};
    std::vector<std::string> values{};
    // What the value must be, as the usage errors say it.
    std::string rule{};
    unsigned takenBy = NoCommand;
    // The usage shows it with the option before it as one choice: [--overwrite | --no-overwrite].
    bool orPrevious = false;
    // The question that it answers ahead, which the terminal then names.
    std::optional<MessageKind> answers{};
    ValueCompletion completion = ValueCompletion::Nothing;
    // For --help, lines separated by "\n", and the man page's paragraph, in roff.
    std::string help{};
    std::string manPage{};

    bool TakesValue() const { return !valueName.empty() || !values.empty(); }
};

const std::vector<CommandInfo>& Commands();
const std::vector<Option>& Options();

// The edition question's answers by --edition's values: an edition's, or keep's Cancel.
struct EditionValue {
    std::string value;
    Answer answer;
};
const std::vector<EditionValue>& EditionValues();

// "--edition=full|free|keep", "--version-code=N", "--overwrite".
std::string LongSpelling(const Option& option);

// "a, b or c".
std::string OneOf(const std::vector<std::string>& words);

} // namespace kuzo::cli
