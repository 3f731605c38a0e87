/*
 * Ends a conversion in a fixed order: the last lines are logged first, then the files are closed,
 * the start directory is restored and the busy pointer is lifted.
 */
#include "convert/ConversionEnd.h"

#include "files/FileSystem.h"

namespace kuzo {

void RestoreStartDir(const ConversionState& state) noexcept {
    ReturnToDirectory(state.StartDir);
}

namespace {

void CloseAndReturn(ConversionState& state, Host& host) {
    // Outputs not yet committed are discarded here, so commit before ending.
    state.CloseFiles();
    RestoreStartDir(state);
    host.SetBusy(false);
}

} // namespace

void CommonEnd(ConversionState& state, Host& host, const std::string& finalLine) {
    host.LogLine(finalLine);
    CloseAndReturn(state, host);
}

void StopEnd(ConversionState& state, Host& host, const std::string& finalLine,
             const std::optional<std::string>& after) {
    host.LogStop(finalLine);
    if (after) {
        host.LogStop(*after);
    }
    CloseAndReturn(state, host);
}

} // namespace kuzo
