#include "files/NamedFolder.h"

#include "core/Paths.h"

namespace kuzo {

namespace {

// A folder that the user names with or without its separator; messages join names to it.
std::string WithSeparator(const std::string& folder) {
    return folder.empty() || FileNameStart(folder) == folder.size() ? folder
                                                                    : folder + PathSeparator;
}

} // namespace

Folder& NamedFolder::Opened() {
    if (failure_) {
        throw *failure_;
    }
    if (!folder_.IsOpen()) {
        try {
            folder_.Open(WithSeparator(path_));
        } catch (const Failure& failure) {
            failure_ = failure;
            throw;
        }
    }
    return folder_;
}

} // namespace kuzo
