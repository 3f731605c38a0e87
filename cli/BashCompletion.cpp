/*
 * Turns the tables of commands and options into fragments of bash for the completion's template.
 * CompletionParts walks both tables and collects plain word lists and ready case branches;
 * ValueBranch writes the branch of one option that takes a value. Names and values that end up in
 * a word list pass through Words and Word, which throw rather than write something that bash would
 * read differently.
 */
#include "cli/DocParts.h"
#include "cli/OptionTable.h"

#include <stdexcept>
#include <vector>

namespace kuzo::cli {

namespace {

// A word that bash takes as it is inside single quotes and that compgen -W does not split.
const std::string& Word(const std::string& word) {
    // An allowlist instead of escaping: a quote would end the quoted list early, and a space would
    // make two words of one. The = is let through for spellings such as --output-dir=.
    for (const char c : word) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == '=';
        if (!plain) {
            throw std::invalid_argument("the completion cannot offer '" + word + "' as a word");
        }
    }
    return word;
}

std::string Words(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += (joined.empty() ? "" : " ") + Word(word);
    }
    return joined;
}

// The option's names as a case pattern: -C | --output-dir.
std::string Pattern(const Option& option) {
    return option.shortName.empty() ? option.name : option.shortName + " | " + option.name;
}

// What completes the option's names: --output-dir= waits for its value.
std::vector<std::string> Spellings(const Option& option) {
    std::vector<std::string> spellings;
    if (!option.shortName.empty()) {
        // No = after a short name: the argument reader takes -C=x as the value "=x".
        spellings.push_back(option.shortName);
    }
    spellings.push_back(option.TakesValue() ? option.name + "=" : option.name);
    return spellings;
}

// [[ $command == build ]]: the commands that take the option.
std::string TakenBy(const Option& option) {
    std::string test;
    for (const CommandInfo& command : Commands()) {
        // Both sides are bit masks. For --version-code, build opens the test and check extends it:
        // [[ $command == build || $command == check ]]. At least one command must match, or the
        // brackets are never opened.
        if ((option.takenBy & command.set) != 0) {
            test += (test.empty() ? "[[ " : " || ") + std::string("$command == ") + command.name;
        }
    }
    return test + " ]]";
}

std::string ValueBranch(const Option& option) {
    std::string branch = "    " + Pattern(option) + ")";
    if (option.completion == ValueCompletion::Nothing) {
        return branch + " ;;\n";
    }
    branch += "\n";
    // An option that every command takes needs no test; for the others the branch returns 1 before
    // it offers anything.
    if (option.takenBy != EveryCommand) {
        branch += "        " + TakenBy(option) + " || return 1\n";
    }
    switch (option.completion) {
    case ValueCompletion::Folders:
        branch += "        _kuzo_cli_folders \"$prefix\" \"$cur\"\n";
        break;
    case ValueCompletion::Values:
        branch += "        _kuzo_cli_words \"$prefix\" \"$cur\" '" + Words(option.values) + "'\n";
        break;
    case ValueCompletion::Nothing:
        break;
    }
    return branch + "        ;;\n";
}

} // namespace

DocParts CompletionParts() {
    std::string values;
    std::vector<std::string> firstWords;
    std::vector<std::string> common;
    for (const CommandInfo& command : Commands()) {
        firstWords.push_back(command.name);
    }
    for (const Option& option : Options()) {
        if (option.TakesValue()) {
            values += ValueBranch(option);
        }
        if (option.takenBy == NoCommand) {
            firstWords.push_back(option.name);
            if (!option.shortName.empty()) {
                firstWords.push_back(option.shortName);
            }
        } else if (option.takenBy == EveryCommand) {
            for (const std::string& spelled : Spellings(option)) {
                common.push_back(spelled);
            }
        }
    }
    // After a command, --help and --version by their long names, and "--".
    for (const Option& option : Options()) {
        if (option.takenBy == NoCommand) {
            common.push_back(option.name);
        }
    }
    common.push_back("--");

    std::string commandOptions;
    std::string commandFiles;
    for (const CommandInfo& command : Commands()) {
        std::vector<std::string> own;
        for (const Option& option : Options()) {
            // The options of every command are already in COMMON_OPTIONS and would be listed twice
            // if they were taken here too.
            if (option.takenBy != EveryCommand && (option.takenBy & command.set) != 0) {
                for (const std::string& spelled : Spellings(option)) {
                    own.push_back(spelled);
                }
            }
        }
        commandOptions += "        " + std::string(command.name) + ")";
        // The space after the opening quote separates these words from those already in the
        // shell's options.
        commandOptions += own.empty() ? " ;;\n" : " options+=' " + Words(own) + "' ;;\n";
        commandFiles += "    " + std::string(command.name) + ") _kuzo_cli_files \"$cur\" " +
                        Words(command.reads) + " ;;\n";
    }
    // Takes off the newline that ends each of the three parts. pop_back needs a string that is not
    // empty, so the tables must hold at least one command and one option with a value.
    values.pop_back();
    commandOptions.pop_back();
    commandFiles.pop_back();
    return {{"VALUES", values},
            {"FIRST_WORDS", Words(firstWords)},
            {"COMMON_OPTIONS", Words(common)},
            {"COMMAND_OPTIONS", commandOptions},
            {"COMMAND_FILES", commandFiles}};
}

} // namespace kuzo::cli
