// The file-system queries that the conversions make by path.
#pragma once

#include <cstdint>
#include <string>

namespace kuzo {

// The length of the regular file at the path, its true 64-bit size; -1 for a missing file, a folder
// or anything else that is not a regular file. Never throws.
std::int64_t GetFileSize(const std::string& path) noexcept;

// Whether two paths name one existing file (same device and inode), through links too.
bool IsSameFile(const std::string& first, const std::string& second) noexcept;

// The process's current directory, with a trailing separator left off.
std::string CurrentDirectory();

} // namespace kuzo
