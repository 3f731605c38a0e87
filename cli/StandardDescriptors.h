// Guards the standard descriptors of a process that may have been started with some closed.
#pragma once

namespace kuzo::cli {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. Otherwise the first file
// that a conversion opens would take descriptor 1 and receive the log in the middle of its data.
// False when /dev/null cannot be opened.
bool KeepStandardDescriptorsOpen() noexcept;

} // namespace kuzo::cli
