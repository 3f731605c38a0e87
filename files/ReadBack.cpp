/*
 * Compares a file's bytes, as the disk gives them back, with the content it must hold.
 * ReadBackAndCompare takes stretches from a DiskReader and has a ContentReader fill a buffer with
 * the expected bytes, from held strings or source files. Both advance together from byte 0, and
 * the first difference ends the comparison with a Failure.
 */
#include "files/ReadBack.h"

#include "core/Failure.h"
#include "files/DiskReader.h"

#include <algorithm>
#include <cerrno>
#include <memory>

namespace kuzo {

namespace {

// Gives the content's bytes in order, a stretch at a time; a file's bytes are read again.
class ContentReader {
public:
    explicit ContentReader(const OutputContent& content) : content_(content) {}

    // The caller asks for no more than the pieces still hold. With pieces of 3 and 5 bytes, a
    // request for 4 takes 3 from the first and 1 from the second, which leaves piece_ and at_ both
    // at 1.
    void Fill(std::span<std::uint8_t> bytes) {
        while (!bytes.empty()) {
            const ContentPiece& piece = content_[piece_];
            const std::size_t part =
                static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), piece.Size() - at_));
            if (piece.from != nullptr) {
                piece.from->ReadExactlyAt(piece.offset + at_, bytes.first(part));
            } else {
                std::copy_n(piece.bytes.begin() + static_cast<std::ptrdiff_t>(at_), part,
                            bytes.begin());
            }
            bytes = bytes.subspan(part);
            at_ += part;
            // An empty piece is passed here too, after a part of 0 bytes.
            if (at_ == piece.Size()) {
                ++piece_;
                at_ = 0;
            }
        }
    }

private:
    const OutputContent& content_;
    std::size_t piece_ = 0;
    std::uint64_t at_ = 0;
};

[[noreturn]] void ThrowDiffers(const std::string& path, std::uint64_t byte) {
    throw Failure(EIO, "'" + path + "' read back from the disk differs from its source at byte " +
                           std::to_string(byte));
}

} // namespace

std::uint64_t SizeOf(const OutputContent& content) {
    std::uint64_t size = 0;
    for (const ContentPiece& piece : content) {
        size += piece.Size();
    }
    return size;
}

void ReadBackAndCompare(FileSlot& file, const std::string& path, const OutputContent& content,
                        std::size_t stretch, const std::function<void(std::uint64_t)>& progress) {
    DiskReader disk(file, stretch);
    const auto expected = std::make_unique_for_overwrite<std::uint8_t[]>(disk.Most());
    ContentReader source(content);
    const std::uint64_t size = SizeOf(content);
    std::uint64_t done = 0;
    for (std::span<const std::uint8_t> got = disk.Next(); !got.empty(); got = disk.Next()) {
        // Beyond the content's end, the first byte read back differs.
        const auto comparable =
            static_cast<std::size_t>(std::min<std::uint64_t>(got.size(), size - done));
        // With 10 bytes expected, 12 on the disk and stretches of 8, the second stretch has 4
        // bytes but only 2 to compare; if they match, the byte named is 8 + 2 = 10.
        const std::span want(expected.get(), comparable);
        source.Fill(want);
        const auto differs = std::mismatch(want.begin(), want.end(), got.begin());
        if (differs.first != want.end() || comparable < got.size()) {
            ThrowDiffers(path, done + static_cast<std::uint64_t>(differs.first - want.begin()));
        }
        done += got.size();
        progress(done);
    }
    // The file ended early, so done is the offset of its first missing byte.
    if (done < size) {
        ThrowDiffers(path, done);
    }
}

} // namespace kuzo
