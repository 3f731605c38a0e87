#include "core/Paths.h"

namespace kuzo {

const char PathSeparator = '/';

std::size_t FileNameStart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool IsAbsolutePath(std::string_view path) {
    return path.starts_with('/');
}

} // namespace kuzo
