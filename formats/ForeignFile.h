// What a file that is no obb of the game holds, from its first bytes and its last: a WAD, a zip
// archive (an Android package is one), or an obb that Android's own obb tools made, a FAT image
// with a footer at its end:
//
//   offset from the footer's start   width  field
//   0                                4      footer version, 1
//   4                                4      the package's version code
//   8                                4      flags
//   12                               8      salt
//   20                               4      package name length n, at least 1
//   24                               n      package name
//   then, the file's last 8 bytes:   4      the footer's length, 24 + n
//                                    4      signature, 0x01059983
//
// All numbers little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kuzo {

enum class ForeignKind { Unknown, Wad, ZipArchive };

// The bytes at a file's start that KindOfHead looks at.
inline constexpr std::size_t ForeignHeadBytes = 6;

// What a file of fileSize bytes is, from its first ForeignHeadBytes bytes (fewer when the file is
// shorter): a WAD only where it is long enough to be one.
ForeignKind KindOfHead(std::span<const std::uint8_t> head, std::int64_t fileSize);

// The last bytes of a file that say whether an obb footer stands before them.
inline constexpr std::size_t ObbFooterTagBytes = 8;

// The length of the footer before the tag when the tag is an obb footer's and its length fits in a
// file of fileSize bytes; nothing otherwise.
std::optional<std::uint32_t> ObbFooterLength(std::span<const std::uint8_t> tag,
                                             std::int64_t fileSize);

struct ObbFooter {
    std::string packageName; // the file system's bytes, as the footer holds them
    std::int32_t versionCode = 0;
};

// The footer's fields from its bytes before the tag; nothing when they are not a footer of the
// one version there is.
std::optional<ObbFooter> ReadObbFooter(std::span<const std::uint8_t> footer);

} // namespace kuzo
