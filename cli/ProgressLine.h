// The copy's progress as one line of a terminal, as rsync's and pv's: how far, how fast, how long.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kuzo::cli {

// " 42%  431.2 of 1024.0 MiB  85.3 MiB/s  0:07 left"; without a rate (none measured yet), the
// first two parts alone. The percentage is never more than is done.
std::string ProgressLine(std::uint64_t copied, std::uint64_t total,
                         std::optional<double> bytesPerSecond);

} // namespace kuzo::cli
