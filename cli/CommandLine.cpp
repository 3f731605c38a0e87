#include "cli/CommandLine.h"

#include "formats/ExpansionName.h"

#include <algorithm>
#include <array>

namespace kuzo::cli {

namespace {

// The commands that take an option, as a set.
enum CommandSet : unsigned { ExtractCommand = 1, BuildCommand = 2, CheckCommand = 4 };
constexpr unsigned EveryCommand = ExtractCommand | BuildCommand | CheckCommand;

struct CommandName {
    const char* name;
    Command command;
    CommandSet set;
};

constexpr CommandName Commands[] = {{"extract", Command::Extract, ExtractCommand},
                                    {"build", Command::Build, BuildCommand},
                                    {"check", Command::Check, CheckCommand}};

struct EditionValue {
    const char* value;
    Answer answer;
};

// The edition question's buttons: Yes for the full / promo edition, No for the free one, Cancel
// to keep the name non-standard.
constexpr EditionValue EditionValues[] = {
    {"full", Answer::Yes}, {"free", Answer::No}, {"keep", Answer::Cancel}};

enum class ValueKind { Edition, VersionCode, Package, OutputDir };

// An option with a value, read as getopt reads one: "--name=VALUE" or "--name VALUE", and with a
// short name also "-C VALUE" or "-CVALUE". Short options are not grouped.
struct ValueOption {
    ValueKind kind;
    const char* name;
    const char* shortName; // nullptr: none
    const char* rule;      // what the value must be, as the usage errors say it
    unsigned takenBy;
};

constexpr ValueOption ValueOptions[] = {
    {ValueKind::Edition, "--edition", nullptr, "full, free or keep", BuildCommand},
    {ValueKind::VersionCode, "--version-code", nullptr,
     "Android's version code, a whole number from 1 to 2147483647", BuildCommand | CheckCommand},
    {ValueKind::Package, "--package", nullptr,
     "an Android package id (two or more parts joined by dots, each a letter followed by "
     "letters, digits or _)",
     BuildCommand | CheckCommand},
    {ValueKind::OutputDir, "--output-dir", "-C", "a folder", EveryCommand},
};

enum class FlagKind { Overwrite, NoOverwrite, Quiet };

struct FlagOption {
    FlagKind kind;
    const char* name;
    const char* shortName; // nullptr: none
    unsigned takenBy;
};

constexpr FlagOption FlagOptions[] = {
    {FlagKind::Overwrite, "--overwrite", nullptr, ExtractCommand | BuildCommand},
    {FlagKind::NoOverwrite, "--no-overwrite", nullptr, ExtractCommand | BuildCommand},
    {FlagKind::Quiet, "--quiet", "-q", EveryCommand}};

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

bool IsFlag(const std::string& arg, const FlagOption& flag) {
    return arg == flag.name || (flag.shortName != nullptr && arg == flag.shortName);
}

// The option that the argument is, under the name that it was given, and its value when the
// argument holds it.
struct ValueArgument {
    const ValueOption* option = nullptr;
    const char* spelled = nullptr;
    std::optional<std::string> value;
};

ValueArgument MatchValueOption(const std::string& arg) {
    for (const ValueOption& option : ValueOptions) {
        const std::string withValue = std::string(option.name) + "=";
        if (arg == option.name) {
            return {&option, option.name, std::nullopt};
        }
        if (arg.starts_with(withValue)) {
            return {&option, option.name, arg.substr(withValue.size())};
        }
        if (option.shortName != nullptr && arg.starts_with(option.shortName)) {
            const std::string rest = arg.substr(std::char_traits<char>::length(option.shortName));
            return {&option, option.shortName, rest.empty() ? std::nullopt : std::optional(rest)};
        }
    }
    return {};
}

// An option that a command takes: given before the command, only its place is wrong.
bool IsCommandOption(const std::string& arg) {
    return MatchValueOption(arg).option != nullptr ||
           std::any_of(std::begin(FlagOptions), std::end(FlagOptions),
                       [&](const FlagOption& flag) { return IsFlag(arg, flag); });
}

// Reads the arguments that follow the command; each step either takes one argument (two for an
// option and its value) or ends the reading with a request that is not a command's.
class ArgumentReader {
public:
    ArgumentReader(const std::vector<std::string>& args, const CommandName& command)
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
        if (IsHelp(arg)) {
            return HelpRequest{};
        }
        if (arg == "--version") {
            return VersionRequest{};
        }
        for (const FlagOption& flag : FlagOptions) {
            if (IsFlag(arg, flag)) {
                return ReadFlag(flag);
            }
        }
        if (const ValueArgument given = MatchValueOption(arg); given.option != nullptr) {
            return ReadValue(*given.option, given.spelled, given.value);
        }
        return UsageError{"unknown option " + Quoted(arg)};
    }

    std::optional<Request> ReadFlag(const FlagOption& flag) {
        if ((flag.takenBy & command_.set) == 0) {
            return DoesNotTake(flag.name);
        }
        switch (flag.kind) {
        case FlagKind::Overwrite:
            return SetOnce(request_.answers.overwrite, overwriteSetBy_, Answer::Yes, flag.name);
        case FlagKind::NoOverwrite:
            return SetOnce(request_.answers.overwrite, overwriteSetBy_, Answer::No, flag.name);
        case FlagKind::Quiet:
            request_.quiet = true;
            break;
        }
        return std::nullopt;
    }

    // spelled: the option's name as the argument gave it, which the usage errors repeat; a
    // contradiction shows both settings by the long name.
    std::optional<Request> ReadValue(const ValueOption& option, const std::string& spelled,
                                     std::optional<std::string> value) {
        if ((option.takenBy & command_.set) == 0) {
            return DoesNotTake(option.name);
        }
        if (!value) {
            if (next_ == args_.size()) {
                return UsageError{spelled + " needs a value: " + option.rule};
            }
            value = args_[next_++];
        }
        const std::string setting = std::string(option.name) + "=" + *value;
        std::string& setBy = setBy_[static_cast<std::size_t>(option.kind)];
        switch (option.kind) {
        case ValueKind::Edition:
            for (const EditionValue& known : EditionValues) {
                if (*value == known.value) {
                    return SetOnce(request_.answers.edition, setBy, known.answer, setting);
                }
            }
            break;
        case ValueKind::VersionCode:
            if (const std::optional<std::uint32_t> code = ParseVersionCode(*value)) {
                return SetOnce(request_.versionCode, setBy, *code, setting);
            }
            break;
        case ValueKind::Package:
            if (IsPackageId(*value)) {
                return SetOnce(request_.packageId, setBy, *value, setting);
            }
            break;
        case ValueKind::OutputDir:
            if (!value->empty()) {
                return SetOnce(request_.outputDir, setBy, *value, setting);
            }
            break;
        }
        return UsageError{spelled + " takes " + option.rule + ", not " + Quoted(*value)};
    }

    std::optional<Request> DoesNotTake(const std::string& option) const {
        return UsageError{std::string(command_.name) + " does not take " + option};
    }

    // Repeating a setting is harmless; setting it two ways is a mistake to point out.
    template <typename Slot, typename Value>
    static std::optional<Request> SetOnce(Slot& slot, std::string& setBy, const Value& value,
                                          const std::string& option) {
        if (!setBy.empty() && slot != value) {
            return UsageError{Quoted(option) + " contradicts " + Quoted(setBy)};
        }
        slot = value;
        setBy = option;
        return std::nullopt;
    }

    const std::vector<std::string>& args_;
    const CommandName& command_;
    std::size_t next_ = 1;
    bool optionsEnded_ = false;
    std::string overwriteSetBy_;
    std::array<std::string, std::size(ValueOptions)> setBy_; // indexed by ValueKind
    CommandRequest request_;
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
