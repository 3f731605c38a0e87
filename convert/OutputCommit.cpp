#include "convert/OutputCommit.h"

#include "convert/OverwriteQuestion.h"
#include "convert/Stopping.h"

namespace kuzo {

bool CommitOutputs(ConversionState& state, Host& host, DefaultButton defaultButton) {
    StopIfAsked(host);
    const BetweenTries stopIfAsked = [&host] { StopIfAsked(host); };
    while (const std::optional<std::string> taken = state.Output.Commit(stopIfAsked)) {
        const Overwrite decision = ConfirmOverwrite({*taken}, defaultButton, host);
        if (decision == Overwrite::Declined) {
            return false;
        }
        state.Output.AllowReplace(*taken);
    }
    for (const std::string& line : state.Output.LateFailures()) {
        host.LogLateFailure(line);
    }
    return true;
}

} // namespace kuzo
