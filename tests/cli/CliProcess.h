// Runs the built kuzo-cli as a process, as a shell or a script would, and collects what it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuzo::test {

struct CliRun {
    std::vector<std::string> args{};
    std::string workingDir{}; // empty: the test's own
    // Standard input is /dev/null unless the run has a terminal, where `typed` stands as typed.
    bool onTerminal = false;
    std::string typed{};
    bool stdoutClosed = false;
    std::int64_t fileSizeLimit = -1; // RLIMIT_FSIZE in bytes; -1: none
};

struct CliResult {
    int status = -1; // the exit status, or 128 plus the number of the signal that ended it
    std::string out;
    std::string err;
};

CliResult RunCli(const CliRun& run);

} // namespace kuzo::test
