// The question before an output replaces what stands under its name.
#pragma once

#include "core/Host.h"
#include "files/ConversionOutputs.h"

#include <string>
#include <vector>

namespace kuzo {

inline constexpr char OverwriteTitle[] = "Overwrite";

enum class Overwrite {
    NothingThere, // the name is free
    Agreed,       // something stands under the name and the user agreed to replace it
    Declined,     // ... and the user kept it
};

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

} // namespace kuzo
