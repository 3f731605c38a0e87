#include "convert/ChunkedCopy.h"

#include "convert/Stopping.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kuzo {

void CopyChunks(FileSlot& from, FileSlot& to, Host& host, std::uint32_t count,
                std::uint32_t chunkSize, const FirstChunkCheck& check) {
    if (count == 0) {
        return;
    }
    // Left uninitialised: its pages cost memory only where bytes pass through it, which is the
    // head that the check sees and whatever the kernel cannot copy.
    const std::size_t bufferSize = std::min(count, chunkSize);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize);
    std::uint32_t remaining = count;
    bool first = true;
    std::vector<std::uint8_t> head;
    for (;;) {
        StopIfAsked(host);
        std::size_t chunk = chunkSize;
        if (remaining > chunkSize) {
            remaining -= chunkSize;
        } else {
            chunk = remaining;
            remaining = 0;
        }
        std::span bytes(buffer.get(), chunk);
        if (first && check.run) {
            head.resize(std::min(chunk, check.bytes));
            from.ReadExactly(head);
            to.WriteAll(head);
            bytes = bytes.subspan(head.size());
        }
        to.CopyFrom(from, bytes);
        if (first && check.run) {
            check.run(head);
        }
        first = false;
        host.ReportProgress(count - remaining, count);
        if (remaining == 0) {
            return;
        }
        host.LogProgress(std::to_string(remaining) + " Bytes left to copy");
    }
}

} // namespace kuzo
