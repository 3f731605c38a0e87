// Paths in the form that the Win32 file calls take, so that no path is cut at MAX_PATH.
#pragma once

#include <string>
#include <string_view>

namespace kuzo {

// The form in which the Win32 file calls take a path: made absolute and given the \\?\ prefix
// (\\?\UNC\ for a share), so that no path is cut at MAX_PATH. A device that the path names (NUL,
// CON) stays a device, as Windows reads such a name without the prefix.
std::wstring Win32Path(std::string_view path);

} // namespace kuzo
