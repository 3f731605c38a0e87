/*
 * Alternates between searching the collected output and calling ReadMore for another piece.
 */
#include "tests/cli/CliProcess.h"

namespace kuzo::test {

bool RunningCli::WaitForLine(const std::string& prefix) {
    for (;;) {
        // Starts over each round, because a line may arrive in pieces; it counts once its newline
        // is there.
        for (std::size_t start = 0; start < outText_.size();) {
            const std::size_t end = outText_.find('\n', start);
            if (end == std::string::npos) {
                break;
            }
            if (outText_.compare(start, prefix.size(), prefix) == 0) {
                return true;
            }
            start = end + 1;
        }
        if (!ReadMore()) {
            return false;
        }
    }
}

} // namespace kuzo::test
