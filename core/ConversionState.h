// The state that the conversions share: the last source chosen for each mode, the start directory,
// the two file slots and the field codec's buffer. A front end owns one for its lifetime.
#pragma once

#include "core/FileSlot.h"

#include <array>
#include <cstdint>
#include <string>

namespace kuzo {

// The index of the clicked conversion button.
enum ConvMode : int { ObbToWadMode = 0, WadToObbMode = 1 };

struct ConversionState {
    std::string StartDir;
    // Indexed by ConvMode. SourceDir ends with the path separator.
    std::array<std::string, 2> SourceDir;
    std::array<std::string, 2> SourceTitle;
    std::array<std::string, 2> SourcePath;
    std::array<std::uint8_t, 4> BinBytes{};

    FileSlot handle1; // the source of the running conversion
    FileSlot handle2; // its destination, and afterwards the batch scripts

    // Stores a chosen file as the selection of a mode, as the open-file dialog hands it over.
    void SelectSource(ConvMode mode, const std::string& path);
};

} // namespace kuzo
