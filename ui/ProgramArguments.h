// The window program's arguments, for every toolkit: files to convert, or help or the version,
// which are printed without a window, as kuzo-cli prints them, and the toolkit's own options,
// which go to the toolkit.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kuzo::ui {

// An option that the window's toolkit reads from the program's arguments (Qt's -platform NAME),
// given as "-name" or "--name".
struct ToolkitOption {
    enum class Value {
        None,        // -reverse
        Next,        // -platform offscreen
        NextOrJoined // -style fusion, -style=fusion
    };

    std::string_view name; // without dashes
    Value value;
};

// A toolkit option as it was given.
struct ToolkitArgument {
    std::string name;               // the option's name, without dashes
    std::string value;              // its value; empty for an option that takes none
    std::vector<std::string> given; // the arguments that held it, for the toolkit

    bool operator==(const ToolkitArgument&) const = default;
};

// Open the window; the files given, if any, go to WindowBehaviour::OpenFiles, the toolkit's
// options to the toolkit.
struct OpenWindow {
    std::vector<std::string> files;
    std::vector<ToolkitArgument> toolkitArguments;

    bool operator==(const OpenWindow&) const = default;
};

// Help or the version: printed on standard output, and the program ends without a window.
struct PrintText {
    // For a terminal: its prose wrapped at 80 columns.
    std::string text;
    // For a box, where a window program of Windows shows it without a console: its prose in
    // paragraphs that the box wraps.
    std::string inABox;

    bool operator==(const PrintText&) const = default;
};

// What is wrong and the usage, for standard error; the program ends with UsageErrorStatus.
struct UsageError {
    std::string text;

    bool operator==(const UsageError&) const = default;
};

// As kuzo-cli ends after a usage error.
inline constexpr int UsageErrorStatus = 2;

using ProgramStart = std::variant<OpenWindow, PrintText, UsageError>;

// The arguments after the program's name, read left to right: --help, -h, /? or --version ends
// the reading where it stands, "--" makes every later argument a FILE, a toolkit option takes
// its value with it, and any other argument that begins with "-" is a usage error.
ProgramStart ReadProgramArguments(const std::vector<std::string>& args,
                                  std::span<const ToolkitOption> toolkitOptions = {});

} // namespace kuzo::ui
