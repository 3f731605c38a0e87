#include "convert/OutputFolder.h"

#include "convert/Stopping.h"

#include <algorithm>
#include <vector>

namespace kuzo {

namespace {

// One line for all that was settled, and a warning for each file that could not be.
void LogSettled(const SettledFiles& settled, Host& host) {
    std::vector<std::string> parts;
    if (!settled.restored.empty()) {
        std::vector<std::string> restored = settled.restored;
        std::sort(restored.begin(), restored.end());
        std::string names;
        for (const std::string& name : restored) {
            names += (names.empty() ? "" : ", ") + name;
        }
        parts.push_back(names + (settled.restored.size() == 1 ? " has its old file back"
                                                              : " have their old files back"));
    }
    if (settled.removed > 0) {
        parts.push_back(std::to_string(settled.removed) +
                        (settled.removed == 1 ? " old file removed, " : " old files removed, ") +
                        std::to_string(settled.removedBytes) + " bytes");
    }
    if (!parts.empty()) {
        host.LogLine("Settled what earlier runs left: " + parts.front() +
                     (parts.size() > 1 ? "; " + parts.back() : ""));
    }
    for (const std::string& problem : settled.problems) {
        host.LogWarning(problem);
    }
}

// One line however many files are removed: a folder may hold thousands.
void LogRemoved(const std::vector<Folder::Removed>& removed, Host& host) {
    if (removed.size() == 1) {
        host.LogLine("Removed an unfinished file of an earlier run: " + removed[0].name + ", " +
                     std::to_string(removed[0].size) + " bytes");
    } else if (removed.size() > 1) {
        std::int64_t bytes = 0;
        for (const Folder::Removed& file : removed) {
            bytes += file.size;
        }
        host.LogLine("Removed " + std::to_string(removed.size()) +
                     " unfinished files of earlier runs, " + std::to_string(bytes) + " bytes");
    }
}

} // namespace

void OpenDestination(ConversionState& state) {
    if (state.OutputDir) {
        state.Output.OpenSameAs(state.OutputDir->Opened());
    } else {
        state.Output.OpenSameAs(state.SourceFolder);
    }
}

void PrepareOutputs(ConversionState& state, Host& host) {
    OpenDestination(state);
    state.Output.NoMoreOpenThan(state.Source);
    // The kept old files first: whether the new file of a killed run still waits under its hidden
    // name tells them apart, and the removal of unfinished files would remove it.
    LogSettled(state.Output.SettleKeptOldFiles([&host] { StopIfAsked(host); }), host);
    LogRemoved(state.Output.RemoveUnfinished(), host);
}

FileSlot& OpenFreshOutput(ConversionState& state, const std::string& name, bool replace) {
    return state.Output.Begin(name, replace);
}

} // namespace kuzo
