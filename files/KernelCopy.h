// Moving bytes from one regular file to another inside the kernel, without passing them through
// the process: splice through a pipe, in steps that write whole pages of the destination.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace kuzo {

// One move of up to count bytes between two descriptors, one of them a pipe, returning what
// splice(2) returns. Tests put a destination that refuses bytes in its place.
using SpliceCall = ssize_t (*)(int from, int to, std::size_t count);

// splice(2) between the descriptors' positions, retried when a signal interrupts it.
ssize_t SystemSplice(int from, int to, std::size_t count);

// Moves up to count bytes from the position of `from` to the position of `to` and returns how many
// arrived; both positions end right after them. It stops short, without failing, wherever the
// kernel cannot go on (no splice support, a full disk, the end of the source): the bytes that the
// destination refused are given back to the source, so that a buffered copy can take up the rest
// and report what went wrong.
std::size_t SpliceBetween(int from, int to, std::size_t count, const std::string& sourcePath,
                          SpliceCall splice = SystemSplice);

} // namespace kuzo
