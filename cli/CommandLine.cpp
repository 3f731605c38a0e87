#include "cli/CommandLine.h"

#include <algorithm>
#include <optional>

namespace kuzo::cli {

namespace {

enum class Command { Extract, Build, Check };

struct CommandName {
    const char* name;
    Command command;
};

constexpr CommandName Commands[] = {
    {"extract", Command::Extract}, {"build", Command::Build}, {"check", Command::Check}};

struct EditionValue {
    const char* value;
    Answer answer;
};

// The edition question's buttons: Yes for the full / promo edition, No for the free one, Cancel
// to keep the name non-standard.
constexpr EditionValue EditionValues[] = {
    {"full", Answer::Yes}, {"free", Answer::No}, {"keep", Answer::Cancel}};

constexpr char EditionOption[] = "--edition";
constexpr char EditionOptionWithValue[] = "--edition=";

std::string Quoted(const std::string& arg) {
    return "'" + arg + "'";
}

// How every Windows program is asked for help.
constexpr char WindowsHelpOption[] = "/?";

bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h" || arg == WindowsHelpOption;
}

bool IsOption(const std::string& arg) {
    return (arg.size() > 1 && arg[0] == '-') || arg == WindowsHelpOption;
}

// An option that a command takes: given before the command, only its place is wrong.
bool IsCommandOption(const std::string& arg) {
    return arg == "--overwrite" || arg == "--no-overwrite" || arg == EditionOption ||
           arg.starts_with(EditionOptionWithValue);
}

// Reads the arguments that follow the command; each step either takes one argument (two for
// "--edition VALUE") or ends the reading with a request that is not a conversion.
class ArgumentReader {
public:
    ArgumentReader(const std::vector<std::string>& args, const CommandName& command)
        : args_(args), command_(command) {
        request_.mode = command.command == Command::Build ? WadToObbMode : ObbToWadMode;
    }

    Request Read() {
        for (next_ = 1; next_ < args_.size();) {
            const std::string& arg = args_[next_++];
            if (optionsEnded_ || !IsOption(arg)) {
                files_.push_back(arg);
            } else if (arg == "--") {
                optionsEnded_ = true;
            } else if (std::optional<Request> ending = ReadOption(arg)) {
                return *ending;
            }
        }
        if (files_.empty()) {
            return UsageError{"no FILE given"};
        }
        if (command_.command == Command::Check) {
            if (std::find(files_.begin(), files_.end(), std::string()) != files_.end()) {
                return UsageError{"a FILE given is empty"};
            }
            return CheckRequest{files_};
        }
        if (files_.size() > 1) {
            return UsageError{"more than one FILE given: " + Quoted(files_[0]) + " and " +
                              Quoted(files_[1])};
        }
        if (files_[0].empty()) {
            return UsageError{"the FILE given is empty"};
        }
        request_.file = files_[0];
        return request_;
    }

private:
    std::optional<Request> ReadOption(const std::string& arg) {
        if (IsHelp(arg)) {
            return HelpRequest{};
        }
        if (arg == "--version") {
            return VersionRequest{};
        }
        if (arg == "--overwrite" || arg == "--no-overwrite") {
            if (command_.command == Command::Check) {
                return DoesNotTake(arg);
            }
            return SetAnswer(request_.answers.overwrite, overwriteSetBy_,
                             arg == "--overwrite" ? Answer::Yes : Answer::No, arg);
        }
        if (arg == EditionOption || arg.starts_with(EditionOptionWithValue)) {
            return ReadEdition(arg);
        }
        return UsageError{"unknown option " + Quoted(arg)};
    }

    std::optional<Request> ReadEdition(const std::string& arg) {
        if (command_.command != Command::Build) {
            return DoesNotTake(EditionOption);
        }
        std::string value;
        if (arg == EditionOption) {
            if (next_ == args_.size()) {
                return UsageError{"--edition needs a value: full, free or keep"};
            }
            value = args_[next_++];
        } else {
            value = arg.substr(std::char_traits<char>::length(EditionOptionWithValue));
        }
        for (const EditionValue& known : EditionValues) {
            if (value == known.value) {
                return SetAnswer(request_.answers.edition, editionSetBy_, known.answer,
                                 EditionOptionWithValue + value);
            }
        }
        return UsageError{"--edition takes full, free or keep, not " + Quoted(value)};
    }

    // Only a conversion takes answers, and only the build has the edition question.
    std::optional<Request> DoesNotTake(const std::string& option) const {
        return UsageError{std::string(command_.name) + " does not take " + option};
    }

    // Repeating an answer is harmless; answering one question both ways is a mistake to point out.
    static std::optional<Request> SetAnswer(std::optional<Answer>& slot, std::string& setBy,
                                            Answer answer, const std::string& option) {
        if (slot && *slot != answer) {
            return UsageError{Quoted(option) + " contradicts " + Quoted(setBy)};
        }
        slot = answer;
        setBy = option;
        return std::nullopt;
    }

    const std::vector<std::string>& args_;
    const CommandName& command_;
    std::size_t next_ = 1;
    bool optionsEnded_ = false;
    std::vector<std::string> files_;
    std::string overwriteSetBy_;
    std::string editionSetBy_;
    ConvertRequest request_;
};

} // namespace

Request ParseArguments(const std::vector<std::string>& args) {
    if (args.empty()) {
        return UsageError{"no command given"};
    }
    const std::string& command = args[0];
    if (IsHelp(command)) {
        return HelpRequest{};
    }
    if (command == "--version") {
        return VersionRequest{};
    }
    for (const CommandName& known : Commands) {
        if (command == known.name) {
            return ArgumentReader(args, known).Read();
        }
    }
    if (IsCommandOption(command)) {
        return UsageError{"a command must come first: extract, build or check"};
    }
    if (IsOption(command)) {
        return UsageError{"unknown option " + Quoted(command)};
    }
    return UsageError{"unknown command " + Quoted(command)};
}

} // namespace kuzo::cli
