// kuzo-cli run in process over string streams, for the tests of what a run prints and returns.
#pragma once

#include "cli/KuzoCli.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kuzo::cli {

struct Outcome {
    ExitStatus status = ExitStatus::Completed;
    std::string out;
    std::string err;
};

// Standard input is `in`, a terminal when inIsTerminal says so; stopSignal stands for the stop
// signals that arrive.
Outcome RunInProcess(const std::vector<std::string>& args, std::istream& in, bool inIsTerminal,
                     std::function<int()> stopSignal = {});

// With standard input empty and not a terminal.
Outcome RunWithoutTerminal(const std::vector<std::string>& args);

} // namespace kuzo::cli
