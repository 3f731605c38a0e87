// Writes an output aside in one step, for the tests of StagedOutput on every platform.
#pragma once

#include "core/StagedOutput.h"

#include <string>

namespace kuzo::test {

inline void Write(StagedOutput& output, const std::string& target, const std::string& bytes) {
    output.Begin(target, bytes.size());
    output.File().WriteAll(bytes);
}

} // namespace kuzo::test
