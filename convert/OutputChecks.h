// What is checked before any output is written: that none lands on the source, and that the folder
// takes them all.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <string>
#include <vector>

namespace kuzo {

// Whether an output under the name would be the file that the conversion reads: the same file
// under its own name or through a link, or, in the source's own folder, a spelling of its name
// that differs in letter case alone on a file system that takes the two for one file. The source's
// folder is found also under another spelling of its name (a -C DIR that differs from it in
// letter case alone), which may take a hidden file made and removed there to tell.
bool IsTheSource(ConversionState& state, const std::string& name);

// Fails, before anything is written, when an output would land on the file that the conversion
// reads (IsTheSource), or when the folder cannot take every output (see
// ConversionOutputs::CheckRoom, whose ways out the host words).
void CheckOutputs(ConversionState& state, const std::vector<PlannedOutput>& planned,
                  const Host& host);

} // namespace kuzo
