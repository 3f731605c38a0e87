// A stop that the user asked for: the conversion leaves at its next step, its unfinished output is
// discarded, and every file stays as it was.
#pragma once

#include "core/Host.h"

namespace kuzo {

// Thrown between steps once the host asks to stop; caught only by the dispatcher. It is not a
// failure: nothing went wrong, and no failure report is shown.
struct Interruption {};

inline void StopIfAsked(Host& host) {
    if (host.StopRequested()) {
        throw Interruption{};
    }
}

} // namespace kuzo
