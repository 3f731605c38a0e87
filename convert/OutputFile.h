// How both conversions write their output: ask before replacing, write a new file aside, stream the
// bytes from the source in chunks with a progress line after each chunk but the last, and give the
// finished file its name.
#pragma once

#include "core/ConversionState.h"
#include "core/Host.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace kuzo {

inline constexpr char OverwriteTitle[] = "Overwrite";

enum class Overwrite {
    NothingThere, // the name is free
    Agreed,       // something stands under the name and the user agreed to replace it
    Declined,     // ... and the user kept it
};

// Anything but a folder under the name counts as an existing file (a link, a device, a pipe too)
// and leads to the overwrite question with the normal pointer; Yes sets it busy again, any other
// answer logs "Exiting..." and leaves the pointer normal.
Overwrite ConfirmOverwrite(const std::string& path, const std::string& shownName,
                           DefaultButton defaultButton, Host& host);

// Starts the output for the path, written aside, with room for `bytes`. The file that the source
// reads is never the output: a path that names it, through a link too, is a Failure.
void OpenFreshOutput(ConversionState& state, const std::string& path, std::uint64_t bytes);

// Gives the finished output its name: replacing what stands there when the user agreed, otherwise
// only while the name is free. When a file took the name since the first look, the overwrite
// question comes now; false when the user keeps that file, whose output is then discarded.
bool CommitOutput(ConversionState& state, Host& host, Overwrite decision,
                  const std::string& shownName, DefaultButton defaultButton);

// Sees the first bytes of the first chunk once the whole chunk has been written: at most `bytes`
// of them, so that the rest of the chunk need not pass through memory.
struct FirstChunkCheck {
    std::size_t bytes = 0;
    std::function<void(std::span<const std::uint8_t>)> run;
};

// Copies count bytes from one file to the other in chunks of chunkSize bytes, holding at most one
// chunk in memory, and stops between chunks when the user asks. A source that ends early is a
// Failure.
void CopyChunks(FileSlot& from, FileSlot& to, Host& host, std::uint32_t count,
                std::uint32_t chunkSize, const FirstChunkCheck& check = {});

} // namespace kuzo
