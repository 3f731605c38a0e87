// What the fixtures of the window tests share, whichever view shows the window: the Qt window, the
// Win32 window, or the fake view of the behaviour's own tests. A folder of the test's for its
// files, the open-file dialog answered from a script with the settings of each showing kept, a
// conversion's copy held after its first chunk until the test lets it go, and the wait for a
// conversion's end. Each toolkit's fixture adds its own part: how its window is loaded, driven and
// read, and how its events run while a test waits.
#pragma once

#include "tests/support/HoldingHost.h"
#include "tests/support/ObbFiles.h"
#include "tests/support/TempDir.h"
#include "tests/window/ScriptedMoves.h"
#include "ui/SourceDialog.h"
#include "ui/WindowBehaviour.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace kuzo::ui::test {

// The test's files, made and read as in every test.
using kuzo::test::Bytes;
using kuzo::test::Exists;
using kuzo::test::ObbHolding;
using kuzo::test::ReadFile;
using kuzo::test::ReadText;
using kuzo::test::WadBytes;
using kuzo::test::WriteFile;

// Long enough for any conversion of a test; a test that reaches it has failed, not been slow.
inline constexpr std::chrono::seconds LongestWait{60};

// Three chunks of the copy: a hold after the first leaves two to come, at 40 %.
inline constexpr std::size_t HeldWadSize = 25'000'000;

// Whether the view's events run while a test waits for the hold of a copy.
enum class EventsMeanwhile {
    Run,
    // None runs: what the conversion posts to the window waits, as it does on a busy window.
    Wait
};

class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() = default;
    // Each toolkit's fixture ends the conversion (EndTheConversion) while its window lives.
    ~WindowFixture() override = default;

    // The toolkit's part: runs the window's events until the condition holds; false when it did
    // not within LongestWait.
    virtual bool RunUntil(const std::function<bool()>& condition) = 0;
    virtual WindowBehaviour& Behaviour() = 0;

    // The next showing of the open-file dialog chooses the path; nothing stands for Cancel.
    // whileOpen runs first, while the dialog is "open".
    void ChooseNext(std::optional<std::string> path, std::function<void()> whileOpen = {});
    // What the window's dialog presenter answers: the next scripted choice.
    std::optional<std::string> ShowDialog(const OpenFileDialog& settings);

    void WaitForTheConversion();
    // Runs start, which begins a conversion whose copy then stops after its first chunk until the
    // test releases it; the hold once the copy has reached it, or nothing when it never did.
    kuzo::test::HoldingHost* HoldTheNextCopy(const std::function<void()>& start,
                                             EventsMeanwhile events = EventsMeanwhile::Run);
    // Lets the held copy go on, and waits for the end of its conversion.
    void ReleaseTheCopy();
    // Lets a held copy go and waits for the end of the conversion, if one runs.
    void EndTheConversion();
    // An obb in the test's folder whose copy takes three chunks, HeldWadSize bytes of WadBytes.
    std::string BigObb(const std::string& name);

    kuzo::test::TempDir dir;
    // The open-file dialog's settings at each showing.
    std::vector<OpenFileDialog> dialogs;

private:
    struct Choice {
        std::optional<std::string> path;
        std::function<void()> whileOpen;
    };
    ScriptedMoves<Choice> choices_{"open-file dialog"};
    kuzo::test::HoldingHost* holding_ = nullptr;
};

// The About text as the log shows it, in UTF-8.
std::vector<std::string> AboutLines();

} // namespace kuzo::ui::test
