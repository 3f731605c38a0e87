// The WAD's file name as an obb stores it: any bytes, of which those that a file name cannot hold
// or that would make it act as another name elsewhere are replaced on extraction, one for one, so
// that the cleaned name keeps the stored length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuzo {

struct CleanedName {
    std::string name;
    std::vector<std::uint8_t> replaced; // the bytes that became "_", in the order of the name
    // The device that the system would take the name for ("NUL"), whose first letter is among the
    // replaced bytes; empty for an ordinary name.
    std::string reservedDevice;
    // The extension by which Windows would run the file as a program (".bat"), whose dot is among
    // the replaced bytes; empty for any other.
    std::string runnableExtension;
};

// Replaces with "_" every control byte, each of " * / : < > ? \ |, a dot at either end, a space
// at either end, each byte of a format character (such as a bidirectional control or U+200B), of
// a line separator and of a character that Windows turns into one of " * / : < > ? \ | % for a
// program that reads the name in an ANSI code page, then the dot of an extension that Windows
// runs, and the first byte of a name that the system reserves for a device.
CleanedName CleanStoredName(const std::string& raw);

} // namespace kuzo
