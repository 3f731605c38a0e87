#include "convert/DevicePlace.h"

#include "formats/ExpansionName.h"

namespace kuzo {

namespace {

// The name of the newest obb of the package in the folder that has a version code in its name;
// empty when there is none.
std::string NewestObbOf(const Folder& folder, const std::string& packageId) {
    std::string newest;
    std::uint32_t newestCode = 0;
    for (const std::string& name : folder.Names()) {
        const std::optional<ExpansionFileParts> parts = ReadExpansionFileName(name);
        if (parts && parts->versionCode && parts->packageId == packageId &&
            *parts->versionCode > newestCode && folder.Look(name).kind == FileKind::Regular) {
            newest = name;
            newestCode = *parts->versionCode;
        }
    }
    return newest;
}

} // namespace

void ReportDevicePlace(const EditionChoice& choice, const ConversionState& state, Host& host) {
    if (choice.edition == Edition::NonStandard) {
        return;
    }
    const std::optional<ExpansionFileParts> parts = ReadExpansionFileName(choice.obbName);
    if (!parts) {
        return;
    }
    std::string line = "On the device it goes into Android/obb/" + parts->packageId + "/";
    if (!parts->versionCode && state.SourceFolder.IsOpen()) {
        if (const std::string beside = NewestObbOf(state.SourceFolder, parts->packageId);
            !beside.empty()) {
            line += ". Rename it to " + beside + ", as '" + beside + "' beside it is named";
        }
    }
    host.LogWarning(line);
}

} // namespace kuzo
