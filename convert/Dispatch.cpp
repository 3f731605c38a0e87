#include "convert/Dispatch.h"

#include "convert/ObbToWad.h"
#include "convert/WadToObb.h"
#include "core/FailureReport.h"

namespace kuzo {

Outcome RunConversionClick(ConversionState& state, Host& host, ConvMode mode,
                           const std::function<bool()>& chooseSource) {
    Outcome outcome = Outcome::NotStarted;
    const bool ranToItsEnd = RunReportingFailures(state, host, [&] {
        if (!chooseSource()) {
            return;
        }
        host.ClearLog();
        outcome = mode == ObbToWadMode ? ObbToWad(state, host) : WadToObb(state, host);
    });
    return ranToItsEnd ? outcome : Outcome::Failed;
}

} // namespace kuzo
