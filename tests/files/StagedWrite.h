// Writes an output aside in one step, for the tests of ConversionOutputs on every platform.
#pragma once

#include "files/ConversionOutputs.h"

#include <string>

namespace kuzo::test {

inline void Write(ConversionOutputs& outputs, const std::string& name, const std::string& bytes,
                  bool replace) {
    outputs.Begin(name, replace).WriteAll(bytes);
}

} // namespace kuzo::test
