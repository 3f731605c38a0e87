#include "cli/ProgressLine.h"

#include "core/Sizes.h"

#include <cmath>

namespace kuzo::cli {

namespace {

std::string TwoDigits(std::uint64_t value) {
    std::string digits = std::to_string(value);
    if (value < 10) {
        // Inserted, not "0" + digits: GCC 12 at -O3 takes that for an overlapping copy.
        digits.insert(digits.begin(), '0');
    }
    return digits;
}

// "0:07", "12:30", "1:02:03"
std::string Duration(std::uint64_t seconds) {
    const std::uint64_t hours = seconds / 3600;
    const std::uint64_t minutes = seconds / 60 % 60;
    const std::string rest = TwoDigits(seconds % 60);
    if (hours > 0) {
        return std::to_string(hours) + ":" + TwoDigits(minutes) + ":" + rest;
    }
    return std::to_string(minutes) + ":" + rest;
}

} // namespace

std::string ProgressLine(std::uint64_t copied, std::uint64_t total,
                         std::optional<double> bytesPerSecond) {
    const std::uint64_t percent = total == 0 ? 100 : copied * 100 / total;
    // Right-aligned, so that the figures after it stay in place: "  5%", " 42%", "100%".
    const std::string percentText = std::to_string(percent) + "%";
    std::string line = std::string(4 - percentText.size(), ' ') + percentText + "  " +
                       MebibyteFigure(copied) + " of " + MebibyteFigure(total) + " MiB";
    if (bytesPerSecond && *bytesPerSecond > 0) {
        const auto left = static_cast<std::uint64_t>(
            std::ceil(static_cast<double>(total - copied) / *bytesPerSecond));
        line += "  " + MebibyteFigure(static_cast<std::uint64_t>(*bytesPerSecond)) + " MiB/s  " +
                Duration(left) + " left";
    }
    return line;
}

} // namespace kuzo::cli
