// What the file-system queries do alike on every system, over the system's own probe.
#include "files/FileSystem.h"

namespace kuzo {

std::int64_t GetFileSize(const std::string& path) noexcept {
    try {
        return ProbeFile(path).size;
    } catch (...) {
        // Only memory for the reason's words can run out; the size could not be told.
        return -1;
    }
}

} // namespace kuzo
