// How both conversions write their outputs: ask before replacing, check that the folder takes
// every output, write each aside, stream the bytes from the source in chunks with a progress line
// after each chunk but the last, and give the finished outputs their names together.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kuzo {

inline constexpr char OverwriteTitle[] = "Overwrite";

enum class Overwrite {
    NothingThere, // the name is free
    Agreed,       // something stands under the name and the user agreed to replace it
    Declined,     // ... and the user kept it
};

// Opens the folder of the outputs: the source's own, by its descriptor, or the one that the user
// named (OutputDir).
void OpenDestination(ConversionState& state);

// Opens the folder of the outputs, settles the old files that earlier runs of Kuzo kept there when
// they were stopped, and removes what they left unfinished, with a line for each of the two however
// many files there are.
void PrepareOutputs(ConversionState& state, Host& host);

// The names of the planned outputs under which something stands already, in their order: anything
// but a folder counts (a link, a device, a pipe too), since the output would replace it. A folder
// is left to the room check, which refuses it.
std::vector<std::string> ExistingOutputs(const Folder& folder,
                                         const std::vector<PlannedOutput>& planned);

// Asks before anything under those names is replaced, naming each on a line of its own, with the
// normal pointer; Yes sets it busy again, any other answer logs "Exiting..." and leaves the pointer
// normal. Nothing to replace asks nothing.
Overwrite ConfirmOverwrite(const std::vector<std::string>& existing, DefaultButton defaultButton,
                           Host& host);

// Whether an output under the name would be the file that the conversion reads: the same file
// under its own name or through a link, or, in the source's own folder, a spelling of its name
// that differs in letter case alone on a file system that takes the two for one file.
bool IsTheSource(const ConversionState& state, const std::string& name);

// Fails, before anything is written, when an output would land on the file that the conversion
// reads (IsTheSource), or when the folder cannot take every output (see
// ConversionOutputs::CheckRoom).
void CheckOutputs(const ConversionState& state, const std::vector<PlannedOutput>& planned);

// Starts an output of the folder, written aside. With replace it replaces what stands under its
// name once it is complete; without, it takes the name only while the name is free.
FileSlot& OpenFreshOutput(ConversionState& state, const std::string& name, bool replace);

// Gives the finished outputs their names. When a file took the first output's name since the
// first look, the overwrite question comes now; false when the user keeps that file: then no
// output was named, and the conversion ends by discarding them.
bool CommitOutputs(ConversionState& state, Host& host, DefaultButton defaultButton);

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
