// Moving bytes from one regular file to another inside the kernel, without passing them through
// the process: splice through a pipe, in steps that write whole pages of the destination.
#pragma once

#include <cstddef>
#include <string>

namespace kuzo {

// Moves up to count bytes from the position of `from` to the position of `to` and returns how many
// arrived; both positions end right after them. It stops short, without failing, wherever the
// kernel cannot go on (no splice support, a full disk, the end of the source) and leaves the rest,
// and the report of what went wrong, to a buffered copy.
std::size_t SpliceBetween(int from, int to, std::size_t count, const std::string& sourcePath);

} // namespace kuzo
