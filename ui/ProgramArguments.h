// The window program's arguments, for every toolkit: files to convert, or help or the version,
// which are printed without a window, as kuzo-cli prints them.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kuzo::ui {

// Open the window; the files given, if any, go to WindowBehaviour::OpenFiles.
struct OpenWindow {
    std::vector<std::string> files;

    bool operator==(const OpenWindow&) const = default;
};

// Help or the version: printed on standard output, and the program ends without a window.
struct PrintText {
    std::string text;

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

// The arguments after the program's name, read left to right: --help, -h or --version ends the
// reading where it stands, "--" makes every later argument a FILE, and any other argument that
// begins with "-" is a usage error.
ProgramStart ReadProgramArguments(const std::vector<std::string>& args);

} // namespace kuzo::ui
