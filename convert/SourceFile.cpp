#include "convert/SourceFile.h"

#include "core/Failure.h"

namespace kuzo {

FileProbe OpenSource(ConversionState& state, ConvMode mode) {
    // No file chosen: nothing to open, and the check of the choice says so.
    if (state.SourcePath[mode].empty()) {
        return {};
    }
    try {
        state.SourceFolder.Open(state.SourceDir[mode]);
    } catch (const Failure& failure) {
        return {FileKind::Missing, -1, failure.Reason(), false, failure.Number()};
    }
    FileProbe probe = state.SourceFolder.OpenToRead(
        state.SourceTitle[mode], state.Source, state.SourcePath[mode], LinkAtName::FollowedWhenOwn);
    if (probe.kind != FileKind::Regular) {
        state.SourceFolder.Close();
    }
    return probe;
}

} // namespace kuzo
