#include "convert/SourceFile.h"

namespace kuzo {

FileProbe OpenSource(ConversionState& state, ConvMode mode) {
    // No file chosen: nothing to open, and the check of the choice says so.
    if (state.SourcePath[mode].empty()) {
        return {};
    }
    const Walked folder = state.SourceFolder.OpenWalked(state.SourceDir[mode]);
    if (!state.SourceFolder.IsOpen()) {
        return {folder.refused ? FileKind::Link : FileKind::Missing, -1, folder.why, false,
                folder.error};
    }
    FileProbe probe =
        state.SourceFolder.OpenToRead(state.SourceTitle[mode], state.Source, state.SourcePath[mode],
                                      LinkAtName::FollowedWhenTrusted);
    if (probe.kind != FileKind::Regular) {
        state.SourceFolder.Close();
    }
    return probe;
}

} // namespace kuzo
