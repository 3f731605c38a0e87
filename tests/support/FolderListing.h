// What a folder holds, hidden names too: a test compares it before and after a fault to show that
// nothing half-written stayed behind.
#pragma once

#include <string>
#include <vector>

namespace kuzo::test {

// The names in the folder, sorted, as the engine's bytes.
std::vector<std::string> Listing(const std::string& folder);

// A name that Kuzo hides: an output written aside, or an old file kept while the outputs take
// their names.
inline bool IsKuzoHidden(const std::string& name) {
    return name.starts_with(".kuzo-");
}

} // namespace kuzo::test
