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

// The path as seen from the folder currentDir, made absolute without resolving "." or "..", which
// the system resolves as it opens the file.
std::string AbsolutePath(const std::string& path, const std::string& currentDir);

// Whether the system may take a file of this name for a device instead: on Windows CON, PRN, AUX,
// NUL, COM0 to COM9, LPT0 to LPT9, CONIN$ and CONOUT$ in any letter case, also with an extension
// ("nul.wad"); never on POSIX. Versions of Windows differ in which names they reserve; this is
// all of them.
bool IsReservedDeviceName(std::string_view name);

// The folder of the path, ending with its separator; "" for a bare name.
inline std::string FolderOf(std::string_view path) {
    return std::string(path.substr(0, FileNameStart(path)));
}

} // namespace kuzo
