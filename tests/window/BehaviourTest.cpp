/*
 * Runs the behaviour against a test view, with the fixture's directory as the current one, and can
 * stop a conversion in the middle. HoldTheNextCopy wraps the conversion's host in one that holds,
 * and ReleaseTheCopy lets it go on to its end.
 */
#include "tests/window/BehaviourTest.h"

#include <memory>

namespace kuzo::ui::test {

BehaviourTest::BehaviourTest() : originalDir_(std::filesystem::current_path()) {
    // The start directory, against which a file given as a relative path is found.
    std::filesystem::current_path(dir.Dir());
    behaviour.Load();
}

BehaviourTest::~BehaviourTest() {
    // The holding host lives as long as its conversion.
    if (holding_ != nullptr && behaviour.Converting()) {
        // Without this, a test that ends while its copy is held would wait below for a conversion
        // that cannot finish.
        holding_->Release();
    }
    EXPECT_TRUE(view.RunUntil([this] { return !behaviour.Converting(); }));
    std::filesystem::current_path(originalDir_);
}

void BehaviourTest::WaitForTheConversion() {
    EXPECT_TRUE(view.RunUntil([this] { return !behaviour.Converting(); }))
        << "the conversion did not end";
}

kuzo::test::HoldingHost* BehaviourTest::HoldTheNextCopy(const std::function<void()>& start) {
    holding_ = nullptr;
    behaviour.SetHostFilter([this](Host& windowHost) {
        auto holding = std::make_unique<kuzo::test::HoldingHost>(windowHost);
        // The conversion's side owns the host; this plain pointer only watches it.
        holding_ = holding.get();
        return holding;
    });
    start();
    const bool held = view.RunUntil([this] { return holding_ != nullptr && holding_->Held(); });
    // Later conversions run unheld.
    behaviour.SetHostFilter({});
    return held ? holding_ : nullptr;
}

void BehaviourTest::ReleaseTheCopy() {
    ASSERT_NE(holding_, nullptr);
    holding_->Release();
    // Cleared before the wait, as the host may go with its conversion.
    holding_ = nullptr;
    WaitForTheConversion();
}

std::string BehaviourTest::BigObb(const std::string& name) {
    kuzo::test::WriteFile(dir.Path(name), ObbHolding(WadBytes(HeldWadSize)));
    return dir.Path(name);
}

} // namespace kuzo::ui::test
