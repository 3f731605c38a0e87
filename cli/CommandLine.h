// The arguments of kuzo-cli: a conversion with its preset answers and its file, a check of files,
// help, the version, or a usage error.
#pragma once

#include "cli/PresetAnswers.h"
#include "core/ConversionState.h"

#include <string>
#include <variant>
#include <vector>

namespace kuzo::cli {

struct ConvertRequest {
    ConvMode mode = ObbToWadMode;
    PresetAnswers answers;
    std::string file;

    bool operator==(const ConvertRequest&) const = default;
};

// The files to check, in the order given.
struct CheckRequest {
    std::vector<std::string> files;

    bool operator==(const CheckRequest&) const = default;
};

struct HelpRequest {
    bool operator==(const HelpRequest&) const = default;
};

struct VersionRequest {
    bool operator==(const VersionRequest&) const = default;
};

// One line that says what is wrong; the arguments it quotes are shown as given.
struct UsageError {
    std::string message;

    bool operator==(const UsageError&) const = default;
};

using Request = std::variant<ConvertRequest, CheckRequest, HelpRequest, VersionRequest, UsageError>;

// The arguments after the program's name, read left to right: --help or --version ends the reading
// where it stands, and "--" makes every later argument a FILE.
Request ParseArguments(const std::vector<std::string>& args);

} // namespace kuzo::cli
