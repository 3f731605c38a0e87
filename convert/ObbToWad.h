// The extraction: writes the WAD embedded in the mode-0 obb next to it under its stored name, and
// the batch scripts beside it when the data carries the WAD signature.
#pragma once

#include "convert/BatchFiles.h"
#include "convert/ConversionState.h"
#include "convert/Outcome.h"
#include "core/Host.h"
#include "formats/ObbLayout.h"

#include <vector>

namespace kuzo {

Outcome ObbToWad(ConversionState& state, Host& host);

// The scripts that the extraction writes beside the WAD, for data that carries the WAD signature:
// those that the folder does not hold already as they are (ScriptsToWrite). The data's first
// bytes are read where they stand, without moving the obb's position.
std::vector<ScriptFile> ObbToWadScripts(const Folder& folder, FileSlot& obb,
                                        const ObbHeader& header);

// The outputs of an extraction: the WAD, then the scripts.
std::vector<PlannedOutput> PlannedObbToWadOutputs(const ObbHeader& header,
                                                  const std::vector<ScriptFile>& scripts);

} // namespace kuzo
