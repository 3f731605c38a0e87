#include "core/Sizes.h"

namespace kuzo {

namespace {

// bytes / unit with one decimal, by whole numbers alone, so that no size loses precision.
std::string InUnit(std::uint64_t bytes, std::uint64_t unit, SizeRounding rounding) {
    std::uint64_t whole = bytes / unit;
    const std::uint64_t rest = bytes % unit;
    const std::uint64_t carry = rounding == SizeRounding::Up ? unit - 1 : unit / 2;
    std::uint64_t tenths = (rest * 10 + carry) / unit;
    if (tenths == 10) {
        ++whole;
        tenths = 0;
    }
    return std::to_string(whole) + "." + std::to_string(tenths);
}

} // namespace

std::string ReadableSize(std::uint64_t bytes, SizeRounding rounding) {
    if (bytes >= GiB) {
        return InUnit(bytes, GiB, rounding) + " GiB";
    }
    if (bytes >= MiB) {
        return InUnit(bytes, MiB, rounding) + " MiB";
    }
    if (bytes >= KiB) {
        return InUnit(bytes, KiB, rounding) + " KiB";
    }
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string MebibyteFigure(std::uint64_t bytes) {
    return InUnit(bytes, MiB, SizeRounding::Nearest);
}

} // namespace kuzo
