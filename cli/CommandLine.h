// The arguments of kuzo-cli: a command with its options and its files, help, the version, or a
// usage error.
#pragma once

#include "cli/PresetAnswers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kuzo::cli {

enum class Command { Extract, Build, Check };

// Each option of the table (cli/OptionTable.cpp) by what it sets in the request below, which the
// argument reading does for it.
enum class OptionKind {
    Quiet,
    OutputDir,
    Overwrite,
    NoOverwrite,
    Edition,
    VersionCode,
    Package,
    Verify,
    Help,
    Version
};

// What a command does to each of its files in turn, with what the options set for all of them.
struct CommandRequest {
    Command command = Command::Extract;
    PresetAnswers answers{};
    // The folder that the outputs go to, as given; empty for each file's own folder.
    std::string outputDir{};
    // What names a build's obb; none and empty name it as its edition does.
    std::optional<std::uint32_t> versionCode{};
    std::string packageId{};
    // Only what needs the user: warnings, questions, failures and each file's last line.
    bool quiet = false;
    // Each output read back from the disk and compared with its source before it takes its name.
    bool verify = false;
    // In the order given, each as given.
    std::vector<std::string> files{};

    bool operator==(const CommandRequest&) const = default;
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

using Request = std::variant<CommandRequest, HelpRequest, VersionRequest, UsageError>;

// The arguments after the program's name, read left to right: --help or --version ends the reading
// where it stands, and "--" makes every later argument a FILE.
Request ParseArguments(const std::vector<std::string>& args);

} // namespace kuzo::cli
