// The file-system queries and changes that the conversions make by path.
#pragma once

#include <cstdint>
#include <string>

namespace kuzo {

// The length of the regular file at the path, its true 64-bit size; -1 for a missing file, a folder
// or anything else that is not a regular file. Never throws.
std::int64_t GetFileSize(const std::string& path) noexcept;

// Whether two paths name one existing file, through links too.
bool IsSameFile(const std::string& first, const std::string& second) noexcept;

// Whether anything but a folder stands at the path: a file, a link (even one that leads nowhere),
// a device, a pipe. An output may replace such a thing, but only when the user agreed.
bool NameIsTaken(const std::string& path) noexcept;

// Whether a folder stands at the path, where a file could never be written.
bool IsFolder(const std::string& path) noexcept;

// The process's current directory, with a trailing separator left off.
std::string CurrentDirectory();

// Makes the start directory the current one again; a failure names it.
void ReturnToDirectory(const std::string& startDir);

} // namespace kuzo
