#include "convert/OutputCommit.h"

#include "convert/OverwriteQuestion.h"
#include "convert/Stopping.h"

#include <algorithm>

namespace kuzo {

namespace {

// The read-back holds a stretch of the output and one of its source at a time: together no more
// than the copy's chunk, and little memory however large the chunk.
constexpr std::size_t LargestReadBackStretch = 1 << 20;

ReadBackRequest ReadBackLoggedTo(Host& host, std::uint32_t chunkSize) {
    return {.stretch = std::min<std::size_t>(chunkSize / 2, LargestReadBackStretch),
            .starting =
                [&host](const std::string& name) {
                    host.LogLine("Reading back '" + name + "' from the disk...");
                },
            .progress =
                [&host](std::uint64_t done, std::uint64_t total) {
                    host.ReportProgress(done, total);
                    StopIfAsked(host);
                }};
}

} // namespace

bool CommitOutputs(ConversionState& state, Host& host, DefaultButton defaultButton) {
    StopIfAsked(host);
    const BetweenTries stopIfAsked = [&host] { StopIfAsked(host); };
    const ReadBackRequest readBack = ReadBackLoggedTo(host, state.ChunkSize);
    // Once: an output read back stays as it was while a name is asked about again.
    const ReadBackRequest* readBackFirst = state.ReadBackOutputs ? &readBack : nullptr;
    while (const std::optional<std::string> taken =
               state.Output.Commit(stopIfAsked, readBackFirst)) {
        readBackFirst = nullptr;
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
