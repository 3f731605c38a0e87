#include "convert/OutputChecks.h"

#include "core/Failure.h"
#include "core/Paths.h"

#include <cerrno>

namespace kuzo {

bool IsTheSource(ConversionState& state, const std::string& name) {
    if (!state.Source.IsOpen()) {
        return false;
    }
    const Folder& folder = state.Output.Destination();
    const std::optional<FileIdentity> read = state.Source.Identity();
    if (read && read == folder.IdentityOf(name)) {
        return true;
    }
    // Where the names tell: in the destination, the source's own name and the output's lead to one
    // file, which is the source when the destination is the source's folder.
    const std::string& source = state.Source.Path();
    if (!folder.MayBeOneFile(source.substr(FileNameStart(source)), name)) {
        return false;
    }
    const std::optional<FileIdentity> sourceFolder = state.SourceFolder.Identity();
    if (sourceFolder && sourceFolder == folder.Identity()) {
        return true;
    }
    // The folder that the user named may be the source's under another spelling, which FUSE's
    // FAT and exFAT drivers number apart: the folders themselves tell.
    return state.OutputDir && state.OutputDir->Opened().IsSameFolderAs(state.SourceFolder);
}

void CheckOutputs(ConversionState& state, const std::vector<PlannedOutput>& planned,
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
