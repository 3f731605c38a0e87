// The log lines of the WAD signature test, which both conversions run.
#pragma once

namespace kuzo {

inline constexpr char TooShortForWadLine[] = "Data is too short to be WAD";

constexpr const char* SignatureLine(bool found) {
    return found ? "WAD header detected" : "WAD HEADER NOT DETECTED!";
}

} // namespace kuzo
