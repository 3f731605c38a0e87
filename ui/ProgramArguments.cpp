#include "ui/ProgramArguments.h"

#include "KuzoSettings.h"
#include "core/Text.h"

#include <algorithm>
#include <optional>

namespace kuzo::ui {

namespace {

constexpr char Usage[] = "Usage:\n"
                         "  kuzo [FILE]\n"
                         "  kuzo --help | -h | /?\n"
                         "  kuzo --version\n";

// The help's prose, one paragraph: a terminal gets it wrapped at its 80 columns, a box as it is,
// since the box wraps it to its own width.
constexpr std::string_view HelpProse =
    "Opens the window. A FILE given is converted at once, as if it had been chosen in the dialog "
    "of its mode: a name that ends in .obb (in any letter case) is extracted, any other file is "
    "built. Several files are refused, as a drop of several is.";

constexpr char Options[] = "Options:\n"
                           "  -h, --help, /?  show this help\n"
                           "  --version       show the version\n";

// Lines of at most 79 characters, broken between words, so that a terminal of 80 columns breaks
// none of them again.
std::string WrappedForATerminal(std::string_view paragraph) {
    constexpr std::size_t Columns = 79;
    std::string wrapped;
    std::size_t lineLength = 0;
    while (!paragraph.empty()) {
        const std::size_t end = std::min(paragraph.find(' '), paragraph.size());
        const std::string_view word = paragraph.substr(0, end);
        if (lineLength > 0 && lineLength + 1 + word.size() > Columns) {
            wrapped += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            wrapped += ' ';
            ++lineLength;
        }
        wrapped += word;
        lineLength += word.size();
        paragraph.remove_prefix(std::min(end + 1, paragraph.size()));
    }
    return wrapped + '\n';
}

PrintText Help() {
    const std::string usage = std::string(Usage) + "\n";
    return {usage + WrappedForATerminal(HelpProse) + "\n" + Options,
            usage + std::string(HelpProse) + "\n\n" + Options};
}

// The argument as one line of UTF-8 that a terminal shows and does not act on: a usage error quotes
// what was typed, whatever bytes it holds.
std::string Shown(const std::string& arg) {
    // ShownLine yields code points, which are encoded here by size into one to four bytes. U+20AC
    // takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
    std::string text;
    for (const char32_t code : ShownLine(arg)) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

// How every Windows program is asked for help.
constexpr char WindowsHelpOption[] = "/?";

// A lone "-" is too short to be an option and counts as a file name.
bool IsOption(const std::string& arg) {
    return (arg.size() > 1 && arg[0] == '-') || arg == WindowsHelpOption;
}

std::string UsageErrorText(const std::string& what) {
    return "kuzo: " + what + "\n" + Usage;
}

// A toolkit option found among the arguments, with the value joined to it ("-style=fusion").
struct FoundOption {
    const ToolkitOption* option = nullptr;
    std::optional<std::string_view> joinedValue;
};

// The toolkit option that the argument gives, if any. Like Qt, it takes one dash or two, never
// three.
FoundOption FindToolkitOption(std::string_view arg, std::span<const ToolkitOption> toolkitOptions) {
    // The argument must not be empty and must begin with a dash; ReadProgramArguments has dealt
    // with "/?" and "--" before it calls. "---style" keeps one dash here and so doesn't match the
    // name "style".
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    std::string_view name = arg;
    std::optional<std::string_view> joinedValue;
    // Only the first "=" splits, so a value may hold more of them. "-style=" gives a joined value
    // that is present but empty, which is not the same as none.
    if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
        name = arg.substr(0, equals);
        joinedValue = arg.substr(equals + 1);
    }
    for (const ToolkitOption& option : toolkitOptions) {
        // A joined value fits only a NextOrJoined option: "-platform=offscreen" finds nothing when
        // platform is a Next option, and ends as an unknown option.
        if (option.name == name &&
            (!joinedValue || option.value == ToolkitOption::Value::NextOrJoined)) {
            return {&option, joinedValue};
        }
    }
    return {};
}

} // namespace

ProgramStart ReadProgramArguments(const std::vector<std::string>& args,
                                  std::span<const ToolkitOption> toolkitOptions) {
    OpenWindow window;
    bool optionsEnded = false;
    for (std::size_t next = 0; next < args.size(); ++next) {
        const std::string& arg = args[next];
        if (optionsEnded || !IsOption(arg)) {
            window.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h" || arg == WindowsHelpOption) {
            return Help();
        } else if (arg == "--version") {
            const std::string version = std::string("kuzo ") + settings::Version + "\n";
            return PrintText{version, version};
        } else if (const FoundOption found = FindToolkitOption(arg, toolkitOptions); found.option) {
            ToolkitArgument given{std::string(found.option->name), {}, {arg}};
            if (found.joinedValue) {
                given.value = *found.joinedValue;
            } else if (found.option->value != ToolkitOption::Value::None) {
                if (next + 1 == args.size()) {
                    return UsageError{UsageErrorText("option '" + Shown(arg) + "' needs a value")};
                }
                given.value = args[++next];
                given.given.push_back(given.value);
            }
            window.toolkitArguments.push_back(std::move(given));
        } else {
            return UsageError{UsageErrorText("unknown option '" + Shown(arg) + "'")};
        }
    }
    return window;
}

} // namespace kuzo::ui
