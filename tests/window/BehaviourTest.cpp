#include "tests/window/BehaviourTest.h"

namespace kuzo::ui::test {

BehaviourTest::BehaviourTest() : originalDir_(std::filesystem::current_path()) {
    view.presenter = [this](const OpenFileDialog& settings) { return ShowDialog(settings); };
    // The start directory, against which a file given as a relative path is found.
    std::filesystem::current_path(dir.Dir());
    behaviour.Load();
}

BehaviourTest::~BehaviourTest() {
    EndTheConversion();
    std::filesystem::current_path(originalDir_);
}

} // namespace kuzo::ui::test
