/*
 * Runs one click from the choice of a source to an Outcome, with the choice and the conversion
 * both inside the failure report.
 */
#include "convert/Dispatch.h"

#include "convert/FailureReport.h"
#include "convert/ObbToWad.h"
#include "convert/Stopping.h"
#include "convert/WadToObb.h"
#include "core/Text.h"

namespace kuzo {

Outcome RunConversionClick(ConversionState& state, Host& host, ConvMode mode,
                           const std::function<bool()>& chooseSource) {
    Outcome outcome = Outcome::NotStarted;
    const bool ranToItsEnd = RunReportingFailures(state, host, [&] {
        if (!chooseSource()) {
            return;
        }
        host.ClearLog();
        try {
            outcome = mode == ObbToWadMode ? ObbToWad(state, host) : WadToObb(state, host);
        } catch (const Interruption&) {
            // An interruption skips the conversion's own end, so its cleanup happens here; caught
            // inside the work, it counts as handled and brings up no failure box.
            state.CloseFiles();
            host.SetBusy(false);
            outcome = Outcome::Interrupted;
        }
    });
    // A click without a choice keeps NotStarted.
    return ranToItsEnd ? outcome : Outcome::Failed;
}

ConvMode ModeForName(const std::string& name) {
    return ToUpperAscii(name).ends_with(".OBB") ? ObbToWadMode : WadToObbMode;
}

} // namespace kuzo
