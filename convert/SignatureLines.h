// The log lines of the WAD signature test, which both conversions and the check run. Data that is
// no WAD warns: its obb is of no use to the game, and an extraction writes no scripts for it.
#pragma once

#include "core/Host.h"

namespace kuzo {

inline constexpr char TooShortForWadLine[] = "Data is too short to be WAD";

constexpr const char* SignatureLine(bool found) {
    return found ? "WAD header detected" : "WAD HEADER NOT DETECTED!";
}

inline void LogTooShortForWad(Host& host) {
    host.LogWarning(TooShortForWadLine);
}

inline void LogSignature(bool found, Host& host) {
    if (found) {
        host.LogLine(SignatureLine(found));
    } else {
        host.LogWarning(SignatureLine(found));
    }
}

} // namespace kuzo
