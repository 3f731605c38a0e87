// The copy that both conversions share: the source's bytes moved to the output in chunks, with a
// progress line after each chunk but the last.
#pragma once

#include "core/Host.h"
#include "files/FileSlot.h"

#include <cstdint>
#include <functional>
#include <span>

namespace kuzo {

// Sees the first bytes of the first chunk once the whole chunk has been written: at most `bytes`
// of them, so that the rest of the chunk need not pass through memory.
struct FirstChunkCheck {
    std::size_t bytes = 0;
    std::function<void(std::span<const std::uint8_t>)> run;
};

// Copies count bytes from one file to the other in chunks of chunkSize bytes, holding at most one
// chunk in memory, and stops between chunks when the user asks. A source that ends early is a
// Failure.
void CopyChunks(FileSlot& from, FileSlot& to, Host& host, std::uint32_t count,
                std::uint32_t chunkSize, const FirstChunkCheck& check = {});

} // namespace kuzo
