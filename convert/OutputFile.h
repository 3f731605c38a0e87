// How both conversions write their output: ask before replacing, start the file afresh, and stream
// the bytes from handle 1 in chunks with a progress line after each chunk but the last.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kuzo {

inline constexpr std::uint32_t CopyChunkSize = 10'000'000;
inline constexpr char OverwriteTitle[] = "Overwrite";

// Whether to go on. An existing file leads to the overwrite question with the normal pointer; Yes
// sets it busy again, any other answer logs "Exiting..." and leaves the pointer normal.
bool ConfirmOverwrite(const std::string& path, const std::string& shownName,
                      DefaultButton defaultButton, Host& host);

// Opens handle 2 on an empty file at the path. The file that handle 1 reads is never emptied: a
// path that names it, through a link too, is a Failure before anything changes.
void OpenFreshOutput(ConversionState& state, const std::string& path);

// Sees the first chunk after it has been written.
using FirstChunkCheck = std::function<void(std::span<const std::uint8_t>)>;

// Copies count bytes from handle 1 to handle 2, holding at most CopyChunkSize bytes in memory. A
// source that ends early is a Failure.
void CopyChunks(ConversionState& state, Host& host, std::uint32_t count,
                const FirstChunkCheck& check = {});

} // namespace kuzo
