// The read-back of an output that is on the disk and has no name yet: its bytes as the disk gives
// them back (DiskReader), compared with what it must hold. A card that takes every write and every
// sync and then gives other bytes back is found here, before the output takes its name.
#pragma once

#include "files/FileSlot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kuzo {

// A stretch of what an output must hold: bytes that the conversion holds, or bytes of a file that
// it copied from, read again for the comparison.
struct ContentPiece {
    std::string bytes{};
    FileSlot* from = nullptr; // when set: `length` bytes of this file from `offset` on
    std::uint64_t offset = 0;
    std::uint64_t length = 0;

    static ContentPiece Held(std::string bytes) { return {.bytes = std::move(bytes)}; }
    static ContentPiece CopiedFrom(FileSlot& file, std::uint64_t offset, std::uint64_t length) {
        return {.from = &file, .offset = offset, .length = length};
    }
    std::uint64_t Size() const { return from != nullptr ? length : bytes.size(); }
};

// What an output must hold, from its first byte to its last.
using OutputContent = std::vector<ContentPiece>;

std::uint64_t SizeOf(const OutputContent& content);

// A read-back of every output, asked of ConversionOutputs::Commit.
struct ReadBackRequest {
    // The most bytes read and compared at a time, of the output and of its content each.
    std::size_t stretch = 0;
    // Before each output is read back: its name.
    std::function<void(const std::string& name)> starting;
    // After each stretch: the bytes of all the outputs read back so far, of how many. It may
    // throw, to stop the read-back.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

// Reads the sealed file back from its disk and compares it with the content, a stretch at a time;
// `progress` hears the bytes compared so far after each. A difference, a file that ends early or
// holds more, is a Failure that names `path` and the first byte that differs, counted from the
// file's start; a read-back that the system refuses is a Failure with its reason.
void ReadBackAndCompare(FileSlot& file, const std::string& path, const OutputContent& content,
                        std::size_t stretch, const std::function<void(std::uint64_t)>& progress);

} // namespace kuzo
