// Where a game's obb goes once it is built: the folder of the device that the game reads it from,
// and the name that it must have there.
#pragma once

#include "convert/ConversionState.h"
#include "convert/EditionStep.h"
#include "core/Host.h"

namespace kuzo {

// After a build of a known edition, one line: the obb goes into Android/obb/<package id>/ on the
// device; and, while its name still lacks the version code and an obb of the same package with
// one lies in the source's folder (where the WAD was extracted from it), the name to give the new
// obb. A non-standard obb gets no line: no game reads it. The file beside is only looked at.
void ReportDevicePlace(const EditionChoice& choice, const ConversionState& state, Host& host);

} // namespace kuzo
