// The file-system queries and changes that the conversions make by path.
#pragma once

#include <cstdint>
#include <string>

namespace kuzo {

// What stands at a path. Link is a link that was not followed: for a conversion's source, one that
// the walk refused (files/PathWalk.h).
enum class FileKind { Missing, Regular, Folder, Link, Pipe, Device, Other };

struct FileProbe {
    FileKind kind = FileKind::Missing;
    std::int64_t size = -1; // a regular file's true 64-bit length
    // For a missing one: the system's reason ("No such file or directory"); for a refused link:
    // the walk's line that names it and its owner.
    std::string error;
    bool othersFile = false; // another user owns it (where files have owners)
    std::int32_t errorNumber = 0; // for a missing one: the system's number of that reason
};

// Whether the system's error number says that nothing stands under the name (or that a folder of
// its path is missing), as opposed to something there that cannot be opened.
bool IsNoSuchFile(std::int32_t errorNumber);

// Looks at the path without opening what stands there, so that a FIFO is never opened.
FileProbe ProbeFile(const std::string& path);

// The length of the regular file at the path, its true 64-bit size; -1 for a missing file, a folder
// or anything else that is not a regular file. Never throws.
std::int64_t GetFileSize(const std::string& path) noexcept;

// The process's current directory, with a trailing separator left off.
std::string CurrentDirectory();

// Makes the start directory the current one again where the process is elsewhere (an open-file
// dialog may have moved it). A start directory that is gone or cannot be entered is left alone:
// the conversions work in the folders that they opened and never need it, so its loss fails
// nothing.
void ReturnToDirectory(const std::string& startDir) noexcept;

} // namespace kuzo
