// What the walk says alike on every system.
#include "files/PathWalk.h"

namespace kuzo {

std::string RefusedLinkLine(const std::string& link, const std::string& owner, WalkEnd wanted) {
    return "'" + link + "' is another user's link (" + owner + "), not " +
           (wanted == WalkEnd::Folder ? "a folder" : "a file");
}

} // namespace kuzo
