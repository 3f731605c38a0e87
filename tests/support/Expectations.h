// Checks shared by the tests: a step that must fail with a given number and description, the
// overwrite question as a conversion asks it, and the names of parameterised rows.
#pragma once

#include "core/Failure.h"
#include "core/Host.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace kuzo::test {

// Runs the step and checks that it throws the Failure with this number and description.
template <typename Step>
void ExpectFailure(Step&& step, std::int32_t number, const std::string& description) {
    try {
        step();
        ADD_FAILURE() << "no failure; expected #" << number << ": " << description;
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Number(), number) << failure.Description();
        EXPECT_EQ(failure.Description(), description);
    }
}

// The box that asks before the outputs under `names` (one per line, each ended by CR LF) are
// replaced.
inline Message OverwriteBox(const std::string& names, DefaultButton defaultButton) {
    return {names + "\r\n\r\nFile already exist, overwrite?",
            Buttons::YesNo,
            Icon::Question,
            defaultButton,
            "Overwrite",
            MessageKind::OverwriteQuestion};
}

// Names each row of INSTANTIATE_TEST_SUITE_P by its `name` member, so that a row can be filtered
// and fails alone under its own name.
struct RowName {
    template <typename Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};

} // namespace kuzo::test
