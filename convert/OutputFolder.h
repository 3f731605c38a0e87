// The folder that a conversion's outputs go to: opened once, cleared of what earlier runs left
// there, and the outputs begun in it.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <string>

namespace kuzo {

// Opens the folder of the outputs: the source's own, by its descriptor, or the one that the user
// named (OutputDir), by the descriptor that its walk opened at its first use.
void OpenDestination(ConversionState& state);

// Opens the folder of the outputs, no more open than the source (handle 1), settles the old files
// that earlier runs of Kuzo kept there when they were stopped, and removes what they left
// unfinished, with a line for each of the two however many files there are.
void PrepareOutputs(ConversionState& state, Host& host);

// Starts an output of the folder, written aside. With replace it replaces what stands under its
// name once it is complete; without, it takes the name only while the name is free.
FileSlot& OpenFreshOutput(ConversionState& state, const std::string& name, bool replace);

} // namespace kuzo
