// The check of a file: what its conversion would say about it, without converting it. It logs the
// conversion's own lines up to the copy, reading no more than the header and the first bytes of the
// data, ends with a line of its own, and never opens anything for writing.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <functional>
#include <string>

namespace kuzo {

enum class CheckResult {
    Clean,           // the conversion would run to its end without a warning
    Warnings,        // it would run to its end, but with a warning
    WouldNotConvert, // a check of the source would stop it
    Failed,          // reading the file failed, and the failure report was shown
};

// The mode-0 source as the extraction sees it: the header lines, the signature line of the data.
// A data block with data after it, an unexpected end marker and data that is not a WAD are
// warnings.
CheckResult CheckObb(ConversionState& state, Host& host);

// The mode-1 source as the build sees it: the signature line, the edition and the obb name, the
// size warning. The edition question is never asked: a name that would lead to it is a warning,
// and so is a source that is not a WAD or a size outside the expected range.
CheckResult CheckWad(ConversionState& state, Host& host);

// chooseSource stores the file in the selection of the mode, which is then checked; a failure of
// either is reported once, as in a conversion click.
CheckResult RunCheck(ConversionState& state, Host& host, ConvMode mode,
                     const std::function<void()>& chooseSource);

} // namespace kuzo
