#include "convert/Dispatch.h"

#include "convert/ObbToWad.h"
#include "convert/WadToObb.h"
#include "core/FailureReport.h"

namespace kuzo {

void RunConversionClick(ConversionState& state, Host& host, ConvMode mode,
                        const std::function<void()>& chooseSource) {
    RunReportingFailures(state, host, [&] {
        chooseSource();
        host.ClearLog();
        if (mode == ObbToWadMode) {
            ObbToWad(state, host);
        } else {
            WadToObb(state, host);
        }
    });
}

} // namespace kuzo
