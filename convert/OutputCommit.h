// The finished outputs of a conversion given their names together, asking again where a file took
// a name meanwhile.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

namespace kuzo {

// Gives the finished outputs their names. When a file took the first output's name since the
// first look, the overwrite question comes now; false when the user keeps that file: then no
// output was named, and the conversion ends by discarding them.
bool CommitOutputs(ConversionState& state, Host& host, DefaultButton defaultButton);

} // namespace kuzo
