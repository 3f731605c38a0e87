/*
 * Turns the arguments into one of three outcomes: open the window, print a text, or report a usage
 * error. One pass from left to right collects files and toolkit options in an OpenWindow; help,
 * the version and errors return at once and drop what was collected. Nothing is printed or opened
 * here, so the caller acts on the variant it gets. Toolkit options are recognised only from the
 * table passed in, which keeps the reading independent of the toolkit.
 */
#include "ui/ProgramArguments.h"

#include "KuzoSettings.h"
#include "core/Text.h"

#include <optional>

namespace kuzo::ui {

namespace {

constexpr char Usage[] = "Usage:\n"
                         "  kuzo [FILE]\n"
                         "  kuzo --help | -h | /?\n"
                         "  kuzo --version\n";

std::string HelpText() {
    return std::string(Usage) +
           "\n"
           "Opens the window. A FILE given is converted at once, as if it had been chosen\n"
           "in the dialog of its mode: a name that ends in .obb (in any letter case) is\n"
           "extracted, any other file is built. Several files are refused, as a drop of\n"
           "several is.\n"
           "\n"
           "Options:\n"
           "  -h, --help, /?  show this help\n"
           "  --version       show the version\n";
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
        // This test comes first, so that after "--" even "--help" is a file.
        if (optionsEnded || !IsOption(arg)) {
            window.files.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h" || arg == WindowsHelpOption) {
            return PrintText{HelpText(), arg == WindowsHelpOption};
        } else if (arg == "--version") {
            return PrintText{std::string("kuzo ") + settings::Version + "\n"};
        } else if (const FoundOption found = FindToolkitOption(arg, toolkitOptions); found.option) {
            // The argument is kept as typed, dashes and joined value included, beside the bare
            // name.
            ToolkitArgument given{std::string(found.option->name), {}, {arg}};
            if (found.joinedValue) {
                given.value = *found.joinedValue;
            } else if (found.option->value != ToolkitOption::Value::None) {
                // The value would be the next argument, and the last argument has none after it.
                if (next + 1 == args.size()) {
                    return UsageError{UsageErrorText("option '" + Shown(arg) + "' needs a value")};
                }
                // Moves the loop past the value, so that it isn't read again as a file or an
                // option. In "-platform offscreen a.obb" the value is at index 1 and reading goes
                // on at 2. The value is taken whatever it looks like, even when it begins with a
                // dash.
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
