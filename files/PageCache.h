// What a replace tells the page cache about the file that it replaces. No byte of any file changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo {

struct CachedPages {
    std::uint64_t cached = 0; // pages of the file that are in memory
    std::uint64_t dirty = 0;  // of them, the ones that still wait to be written
};

// What the page cache holds of an open file, or nothing where the kernel cannot tell (before
// Linux 6.5).
std::optional<CachedPages> CachedPagesOf(int fd) noexcept;

// Frees the memory that the page cache holds for the regular file `name` of the folder, which is
// about to be replaced: the new file then takes that memory instead of pushing other files out of
// the cache. Nothing happens when a page of it still waits to be written (freeing would write it
// first, for nothing), when the kernel cannot tell, when something other than a regular file is
// there, or when another process holds a lease on the file (it never waits for one); a link is
// never followed, and nothing but a regular file is opened.
void ForgetCachedPages(int folder, const std::string& name) noexcept;

} // namespace kuzo
