#include "cli/CommandLine.h"

#include "cli/OptionTable.h"
#include "formats/ExpansionName.h"

#include <algorithm>
#include <map>

namespace kuzo::cli {

namespace {

std::string Quoted(const std::string& arg) {
    return "'" + arg + "'";
}

// How every Windows program is asked for help.
constexpr char WindowsHelpOption[] = "/?";

bool IsOption(const std::string& arg) {
    return (arg.size() > 1 && arg[0] == '-') || arg == WindowsHelpOption;
}

// The option that the argument is, under the name that it was given, and its value when the
// argument holds it. An option with a value is read as getopt reads one: "--name=VALUE" or
// "--name VALUE", and with a short name also "-C VALUE" or "-CVALUE". Short options are not
// grouped.
struct OptionArgument {
    const Option* option = nullptr;
    std::string spelled;
    std::optional<std::string> value;
};

OptionArgument MatchOption(const std::string& arg) {
    // A name as it stands first, so that no option is taken for a value glued to a short name.
    for (const Option& option : Options()) {
        if (arg == option.name || (!option.shortName.empty() && arg == option.shortName) ||
            (option.kind == OptionKind::Help && arg == WindowsHelpOption)) {
            return {&option, arg, std::nullopt};
        }
    }
    for (const Option& option : Options()) {
        if (!option.TakesValue()) {
            continue;
        }
        if (arg.starts_with(option.name + "=")) {
            return {&option, option.name, arg.substr(option.name.size() + 1)};
        }
        if (!option.shortName.empty() && arg.starts_with(option.shortName)) {
            return {&option, option.shortName, arg.substr(option.shortName.size())};
        }
    }
    return {};
}

std::string CommandNames() {
    std::vector<std::string> names;
    for (const CommandInfo& command : Commands()) {
        names.push_back(command.name);
    }
    return OneOf(names);
}

// Reads the arguments that follow the command; each step either takes one argument (two for an
// option and its value) or ends the reading with a request that is not a command's.
class ArgumentReader {
public:
    ArgumentReader(const std::vector<std::string>& args, const CommandInfo& command)
        : args_(args), command_(command) {
        request_.command = command.command;
    }

    Request Read() {
        for (next_ = 1; next_ < args_.size();) {
            const std::string& arg = args_[next_++];
            if (optionsEnded_ || !IsOption(arg)) {
                request_.files.push_back(arg);
            } else if (arg == "--") {
                optionsEnded_ = true;
            } else if (std::optional<Request> ending = ReadOption(arg)) {
                return *ending;
            }
        }
        if (request_.files.empty()) {
            return UsageError{"no FILE given"};
        }
        if (std::find(request_.files.begin(), request_.files.end(), std::string()) !=
            request_.files.end()) {
            return UsageError{"a FILE given is empty"};
        }
        return request_;
    }

private:
    std::optional<Request> ReadOption(const std::string& arg) {
        OptionArgument given = MatchOption(arg);
        if (given.option == nullptr) {
            return UsageError{"unknown option " + Quoted(arg)};
        }
        const Option& option = *given.option;
        if (option.takenBy != NoCommand && (option.takenBy & command_.set) == 0) {
            return DoesNotTake(option.name);
        }
        if (option.TakesValue() && !given.value) {
            if (next_ == args_.size()) {
                return UsageError{given.spelled + " needs a value: " + option.rule};
            }
            given.value = args_[next_++];
        }
        return Read(option, given.spelled, given.value.value_or(""));
    }

    // What the option sets. spelled: the option's name as the argument gave it, which the usage
    // errors repeat; a contradiction shows both settings by the long name.
    std::optional<Request> Read(const Option& option, const std::string& spelled,
                                const std::string& value) {
        const std::string setting = option.TakesValue() ? option.name + "=" + value : option.name;
        switch (option.kind) {
        case OptionKind::Help:
            return HelpRequest{};
        case OptionKind::Version:
            return VersionRequest{};
        case OptionKind::Quiet:
            request_.quiet = true;
            return std::nullopt;
        case OptionKind::Verify:
            request_.verify = true;
            return std::nullopt;
        case OptionKind::Overwrite:
            return SetOnce(request_.answers.overwrite, Answer::Yes, setting);
        case OptionKind::NoOverwrite:
            return SetOnce(request_.answers.overwrite, Answer::No, setting);
        case OptionKind::Edition:
            for (const EditionValue& known : EditionValues()) {
                if (value == known.value) {
                    return SetOnce(request_.answers.edition, known.answer, setting);
                }
            }
            break;
        case OptionKind::VersionCode:
            if (const std::optional<std::uint32_t> code = ParseVersionCode(value)) {
                return SetOnce(request_.versionCode, *code, setting);
            }
            break;
        case OptionKind::Package:
            if (IsPackageId(value)) {
                return SetOnce(request_.packageId, value, setting);
            }
            break;
        case OptionKind::OutputDir:
            if (!value.empty()) {
                return SetOnce(request_.outputDir, value, setting);
            }
            break;
        }
        return UsageError{spelled + " takes " + option.rule + ", not " + Quoted(value)};
    }

    std::optional<Request> DoesNotTake(const std::string& option) const {
        return UsageError{std::string(command_.name) + " does not take " + option};
    }

    // Repeating a setting is harmless; setting it two ways is a mistake to point out.
    template <typename Slot, typename Value>
    std::optional<Request> SetOnce(Slot& slot, const Value& value, const std::string& option) {
        std::string& setBy = setBy_[&slot];
        if (!setBy.empty() && slot != value) {
            return UsageError{Quoted(option) + " contradicts " + Quoted(setBy)};
        }
        slot = value;
        setBy = option;
        return std::nullopt;
    }

    const std::vector<std::string>& args_;
    const CommandInfo& command_;
    std::size_t next_ = 1;
    bool optionsEnded_ = false;
    // The option that set each setting of the request, by the setting.
    std::map<const void*, std::string> setBy_;
    CommandRequest request_;
};

} // namespace

Request ParseArguments(const std::vector<std::string>& args) {
    if (args.empty()) {
        return UsageError{"no command given"};
    }
    const std::string& command = args[0];
    for (const CommandInfo& known : Commands()) {
        if (command == known.name) {
            return ArgumentReader(args, known).Read();
        }
    }
    if (const Option* option = MatchOption(command).option) {
        if (option->kind == OptionKind::Help) {
            return HelpRequest{};
        }
        if (option->kind == OptionKind::Version) {
            return VersionRequest{};
        }
        return UsageError{"a command must come first: " + CommandNames()};
    }
    if (IsOption(command)) {
        return UsageError{"unknown option " + Quoted(command)};
    }
    return UsageError{"unknown command " + Quoted(command)};
}

} // namespace kuzo::cli
