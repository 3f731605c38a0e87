// Paths as the system spells them: where the file name begins, what makes a path absolute.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kuzo {

// The separator that joins a folder and a name.
extern const char PathSeparator;

// Where the last component of the path begins: after its last separator, or 0.
std::size_t FileNameStart(std::string_view path);

bool IsAbsolutePath(std::string_view path);

// The folder of the path, ending with its separator; "" for a bare name.
inline std::string FolderOf(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

} // namespace kuzo
