/*
 * Gives RunKuzoCli string streams to write to and, once it returns, copies their text into the
 * Outcome beside the status.
 */
#include "tests/cli/InProcess.h"

#include <sstream>
#include <utility>

namespace kuzo::cli {

Outcome RunInProcess(const std::vector<std::string>& args, std::istream& in, bool inIsTerminal,
                     std::function<int()> stopSignal) {
    std::ostringstream out;
    std::ostringstream err;
    const ExitStatus status = RunKuzoCli(args, {in, inIsTerminal, out, err, std::move(stopSignal)});
    return {status, out.str(), err.str()};
}

Outcome RunWithoutTerminal(const std::vector<std::string>& args) {
    // Empty, so a read meets the end of input at once.
    std::istringstream in;
    return RunInProcess(args, in, false);
}

} // namespace kuzo::cli
