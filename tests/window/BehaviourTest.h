// A fixture with the window's behaviour over a fake view, loaded: the About text in the log, the
// test's folder as the start directory. Conversions run on real files in a folder of the test's.
#pragma once

#include "tests/support/ObbFiles.h"
#include "tests/window/FakeView.h"
#include "tests/window/WindowFixture.h"
#include "ui/WindowBehaviour.h"

#include <filesystem>
#include <functional>

namespace kuzo::ui::test {

class BehaviourTest : public WindowFixture {
protected:
    BehaviourTest();
    ~BehaviourTest() override;

    bool RunUntil(const std::function<bool()>& condition) override {
        return view.RunUntil(condition);
    }
    WindowBehaviour& Behaviour() override { return behaviour; }

    kuzo::test::TempDir programFolder;
    FakeView view;
    WindowBehaviour behaviour{view, programFolder.Dir()};

private:
    std::filesystem::path originalDir_;
};

} // namespace kuzo::ui::test
