// What a folder holds, hidden names too: a test compares it before and after a fault to show that
// nothing half-written stayed behind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace kuzo::test {

// The names in the folder, sorted.
inline std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace kuzo::test
