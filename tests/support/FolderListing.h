// What a folder holds, hidden names too: a test compares it before and after a fault to show that
// nothing half-written stayed behind.
#pragma once

#include <string>
#include <vector>

namespace kuzo::test {

// The names in the folder, sorted, as the engine's bytes.
std::vector<std::string> Listing(const std::string& folder);

} // namespace kuzo::test
