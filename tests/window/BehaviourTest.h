// A fixture with the window's behaviour over a fake view, loaded: the About text in the log, the
// test's folder as the start directory. Conversions run on real files in a folder of the test's.
#pragma once

#include "tests/support/HoldingHost.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/TempDir.h"
#include "tests/window/FakeView.h"
#include "ui/WindowBehaviour.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace kuzo::ui::test {

using kuzo::test::Bytes;
using kuzo::test::ObbHolding;
using kuzo::test::WadBytes;

// Three chunks of the copy: a hold after the first leaves two to come.
inline constexpr std::size_t HeldWadSize = 25'000'000;

class BehaviourTest : public ::testing::Test {
protected:
    BehaviourTest();
    ~BehaviourTest() override;

    void WaitForTheConversion();
    // Runs start, which begins a conversion whose copy then stops after its first chunk until the
    // test releases it; the hold once the copy has reached it, or nothing when it never did.
    kuzo::test::HoldingHost* HoldTheNextCopy(const std::function<void()>& start);
    // Lets the held copy go on, and waits for the end of its conversion.
    void ReleaseTheCopy();
    // An obb in the test's folder whose copy takes three chunks.
    std::string BigObb(const std::string& name);

    kuzo::test::TempDir dir;
    kuzo::test::TempDir programFolder;
    FakeView view;
    WindowBehaviour behaviour{view, programFolder.Dir()};

private:
    std::filesystem::path originalDir_;
    kuzo::test::HoldingHost* holding_ = nullptr;
};

} // namespace kuzo::ui::test
