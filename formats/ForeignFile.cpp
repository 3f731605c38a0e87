/*
 * Judges a file from small pieces that the caller has read: its head, its last eight bytes and the
 * footer before them. For an obb, ObbFooterLength takes the tag and gives the number of bytes that
 * ReadObbFooter then needs. Lengths stored in the file are checked before they are used, and a
 * mismatch gives an empty result.
 */
#include "formats/ForeignFile.h"

#include "core/FieldCodec.h"
#include "formats/WadSignature.h"

#include <algorithm>
#include <array>

namespace kuzo {

namespace {

constexpr std::uint32_t ObbFooterSignature = 0x01059983;
constexpr std::uint32_t ObbFooterVersion = 1;
constexpr std::size_t PackageNameOffset = 24;
// Android's own reader takes no longer footer.
constexpr std::uint32_t LongestObbFooter = 32768;

// "PK" and the mark of a zip's first record: a file's entry, or the end of an empty archive.
constexpr std::array<std::uint8_t, 4> ZipEntryMark{'P', 'K', 3, 4};
constexpr std::array<std::uint8_t, 4> EmptyZipMark{'P', 'K', 5, 6};

// The callers have made sure that the four bytes are there.
std::uint32_t Field(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return ConvToVal(bytes[offset], bytes[offset + 1], bytes[offset + 2], bytes[offset + 3]);
}

bool StartsWith(std::span<const std::uint8_t> head, std::span<const std::uint8_t> mark) {
    // The size test must come first, since std::equal is given no end for head.
    return head.size() >= mark.size() && std::equal(mark.begin(), mark.end(), head.begin());
}

} // namespace

ForeignKind KindOfHead(std::span<const std::uint8_t> head, std::int64_t fileSize) {
    // A file too short for a WAD still goes on to the zip marks: an empty archive has just 22
    // bytes.
    if (fileSize >= MinWadLength && WadSignature(head)) {
        return ForeignKind::Wad;
    }
    if (StartsWith(head, ZipEntryMark) || StartsWith(head, EmptyZipMark)) {
        return ForeignKind::ZipArchive;
    }
    return ForeignKind::Unknown;
}

std::optional<std::uint32_t> ObbFooterLength(std::span<const std::uint8_t> tag,
                                             std::int64_t fileSize) {
    if (tag.size() != ObbFooterTagBytes || Field(tag, 4) != ObbFooterSignature) {
        return std::nullopt;
    }
    const std::uint32_t length = Field(tag, 0);
    // A name has at least one byte, so 25 is the least length. In a file of 100 bytes the most is
    // 92; the signed subtraction turns negative for a file shorter than the tag, which refuses it.
    if (length <= PackageNameOffset || length > LongestObbFooter ||
        std::int64_t{length} > fileSize - std::int64_t{ObbFooterTagBytes}) {
        return std::nullopt;
    }
    return length;
}

std::optional<ObbFooter> ReadObbFooter(std::span<const std::uint8_t> footer) {
    if (footer.size() <= PackageNameOffset || Field(footer, 0) != ObbFooterVersion) {
        return std::nullopt;
    }
    const std::uint32_t nameLength = Field(footer, 20);
    // The size is above 24 here, so the subtraction cannot wrap. A footer of 40 bytes has room for
    // a name of 16.
    if (nameLength == 0 || nameLength > footer.size() - PackageNameOffset) {
        return std::nullopt;
    }
    const auto name = footer.subspan(PackageNameOffset, nameLength);
    return ObbFooter{std::string(name.begin(), name.end()),
                     static_cast<std::int32_t>(Field(footer, 4))};
}

} // namespace kuzo
