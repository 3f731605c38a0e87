/*
 * Splits and joins paths by slashes alone, so a backslash or colon stays part of a name.
 */
#include "core/Paths.h"

namespace kuzo {

const char PathSeparator = '/';

std::size_t FileNameStart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // "a/b" gives 2; "a/" also gives 2, its size, so the name is empty.
    return slash == std::string_view::npos ? 0 : slash + 1;
}

bool IsAbsolutePath(std::string_view path) {
    return path.starts_with('/');
}

std::string AbsolutePath(const std::string& path, const std::string& currentDir) {
    if (IsAbsolutePath(path)) {
        return path;
    }
    // A currentDir of "/" gives "/x", not "//x".
    return currentDir.ends_with('/') ? currentDir + path : currentDir + '/' + path;
}

bool IsReservedDeviceName(std::string_view) {
    return false;
}

} // namespace kuzo
