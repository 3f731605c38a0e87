// The WAD's file name as an obb stores it: any bytes, of which those that a file name cannot hold
// are replaced on extraction, one for one, so that the cleaned name keeps the stored length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuzo {

struct CleanedName {
    std::string name;
    std::vector<std::uint8_t> replaced; // the bytes that became "_", in the order of the name
};

// Replaces with "_" every control byte, each of " * / : < > ? \ |, a dot at the end and a space at
// either end, and the first byte of a name that the system reserves for a device.
CleanedName CleanStoredName(const std::string& raw);

} // namespace kuzo
