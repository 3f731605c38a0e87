// Sizes as people read them, in binary units with one decimal, for Kuzo's own lines beside the
// exact bytes: "1073741824 bytes (1.0 GiB)".
#pragma once

#include <cstdint>
#include <string>

namespace kuzo {

inline constexpr std::uint64_t KiB = 1024;
inline constexpr std::uint64_t MiB = 1024 * KiB;
inline constexpr std::uint64_t GiB = 1024 * MiB;

// Up: a size that the reader must find room for is never shown smaller than it is.
enum class SizeRounding { Nearest, Up };

// In the largest unit that the size reaches: "1.0 GiB", "1021.8 MiB", "4.0 KiB", "512 bytes".
std::string ReadableSize(std::uint64_t bytes, SizeRounding rounding = SizeRounding::Nearest);

// The size in MiB with one decimal, without the unit: "431.2".
std::string MebibyteFigure(std::uint64_t bytes);

} // namespace kuzo
