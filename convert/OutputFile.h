// How both conversions write their output: ask before replacing, start the file afresh, and stream
// the bytes from the source in chunks with a progress line after each chunk but the last.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kuzo {

inline constexpr char OverwriteTitle[] = "Overwrite";

// Whether to go on. An existing file leads to the overwrite question with the normal pointer; Yes
// sets it busy again, any other answer logs "Exiting..." and leaves the pointer normal.
bool ConfirmOverwrite(const std::string& path, const std::string& shownName,
                      DefaultButton defaultButton, Host& host);

// Opens the output on an empty file at the path. The file that the source slot reads is never
// emptied: a path that names it, through a link too, is a Failure before anything changes.
void OpenFreshOutput(ConversionState& state, const std::string& path);

// Sees the first chunk after it has been written.
using FirstChunkCheck = std::function<void(std::span<const std::uint8_t>)>;

// Copies count bytes from the source to the output in chunks of state.chunkSize bytes, holding at
// most one chunk in memory. A source that ends early is a Failure.
void CopyChunks(ConversionState& state, Host& host, std::uint32_t count,
                const FirstChunkCheck& check = {});

} // namespace kuzo
