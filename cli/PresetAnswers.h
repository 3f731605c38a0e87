// Answers given on the command line ahead of a conversion's questions. A question without one is
// asked on the terminal, or takes the answer that changes nothing.
#pragma once

#include "core/Host.h"

#include <optional>

namespace kuzo::cli {

struct PresetAnswers {
    std::optional<Answer> overwrite; // --overwrite: Yes, --no-overwrite: No
    std::optional<Answer> edition;   // --edition: an edition's button, or Cancel for keep

    bool operator==(const PresetAnswers&) const = default;
};

} // namespace kuzo::cli
