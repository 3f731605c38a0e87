// The ways in which a conversion ends once its source has been opened.
#pragma once

#include "convert/ConversionState.h"
#include "core/Host.h"

#include <optional>
#include <string>

namespace kuzo {

// The last line of a conversion that ran to its end.
inline constexpr char EndLine[] = "End";

// Returns the process to StartDir, which the open-file dialog may have left elsewhere. It fails
// nothing: a conversion that got this far has done its work.
void RestoreStartDir(const ConversionState& state) noexcept;

// The common end: the final line, both files closed, back to StartDir, the normal pointer.
void CommonEnd(ConversionState& state, Host& host, const std::string& finalLine);

// The common end of a conversion that a check of its source stopped: the final line says why, and
// a line of Kuzo's own may follow it (what the file is instead), both as the reason of the stop.
void StopEnd(ConversionState& state, Host& host, const std::string& finalLine,
             const std::optional<std::string>& after = std::nullopt);

} // namespace kuzo
