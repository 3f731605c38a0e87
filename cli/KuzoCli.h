// kuzo-cli as a function: the arguments and the terminal in, the exit status out, so that tests
// can run it in process.
#pragma once

#include "cli/TerminalHost.h"

#include <string>
#include <vector>

namespace kuzo::cli {

// With several files, the worst of theirs: the numbers stand in the order of how much they say.
enum class ExitStatus : int {
    Completed = 0,       // the conversion ended with "End", every checked file would convert
                         // without a warning, or help or the version was shown
    Stopped = 1,         // it stopped at a check or at a declined question, or a checked file
                         // would warn, stop or fail
    UsageError = 2,      // the arguments were wrong; nothing was converted
    FailureReported = 3, // a step failed and the failure report was shown
    Interrupted = 128,   // a stop signal ended it; the exit code adds the signal's number
};

// args are the arguments after the program's name.
ExitStatus RunKuzoCli(const std::vector<std::string>& args, TerminalStreams terminal);

// The process's exit code: the status, and for an interruption 128 plus the signal's number, as a
// shell reports a program that the signal ended.
int ExitCode(ExitStatus status, int signal);

} // namespace kuzo::cli
