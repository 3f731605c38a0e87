#include "convert/OutputChecks.h"

#include "core/Failure.h"
#include "core/Paths.h"

#include <cerrno>

namespace kuzo {

bool IsTheSource(const ConversionState& state, const std::string& name) {
    if (!state.Source.IsOpen()) {
        return false;
    }
    const Folder& folder = state.Output.Destination();
    const std::optional<FileIdentity> read = state.Source.Identity();
    if (read && read == folder.IdentityOf(name)) {
        return true;
    }
    const std::optional<FileIdentity> sourceFolder = state.SourceFolder.Identity();
    const std::string& source = state.Source.Path();
    return sourceFolder && sourceFolder == folder.Identity() &&
           folder.MayBeOneFile(source.substr(FileNameStart(source)), name);
}

void CheckOutputs(const ConversionState& state, const std::vector<PlannedOutput>& planned,
                  const Host& host) {
    const Folder& folder = state.Output.Destination();
    for (const PlannedOutput& output : planned) {
        if (IsTheSource(state, output.name)) {
            throw Failure(EBUSY, "cannot write '" + folder.PathOf(output.name) +
                                     "': it is the source file '" + state.Source.Path() +
                                     "', which is being read");
        }
    }
    state.Output.CheckRoom(planned, host.Advise(Advice::WriteElsewhere));
}

} // namespace kuzo
