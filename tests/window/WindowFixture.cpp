/*
 * Scripts the open-file dialog and steers a conversion's copy for window tests, on top of the
 * RunUntil and Behaviour that a toolkit's fixture supplies. ChooseNext queues choices, and
 * ShowDialog uses them up in order. HoldTheNextCopy wraps the conversion's host through a filter
 * and keeps a bare pointer to it in holding_; ReleaseTheCopy and EndTheConversion let that copy
 * go, drop the pointer and wait for the end.
 */
#include "tests/window/WindowFixture.h"

#include "KuzoSettings.h"

#include <memory>
#include <thread>

namespace kuzo::ui::test {

void WindowFixture::ChooseNext(std::optional<std::string> path, std::function<void()> whileOpen) {
    choices_.Then({std::move(path), std::move(whileOpen)});
}

std::optional<std::string> WindowFixture::ShowDialog(const OpenFileDialog& settings) {
    // Recorded before the script is asked, so a showing that no choice was queued for is kept too.
    dialogs.push_back(settings);
    std::optional<Choice> choice = choices_.Next(settings.DialogTitle);
    if (!choice) {
        return std::nullopt;
    }
    if (choice->whileOpen) {
        choice->whileOpen();
    }
    return choice->path;
}

void WindowFixture::WaitForTheConversion() {
    EXPECT_TRUE(RunUntil([this] { return !Behaviour().Converting(); }))
        << "the conversion did not end";
}

kuzo::test::HoldingHost* WindowFixture::HoldTheNextCopy(const std::function<void()>& start,
                                                        EventsMeanwhile events) {
    holding_ = nullptr;
    Behaviour().SetHostFilter([this](Host& windowHost) {
        auto holding = std::make_unique<kuzo::test::HoldingHost>(windowHost);
        // The caller owns the wrapper; holding_ only watches it and must not outlive the
        // conversion.
        holding_ = holding.get();
        return holding;
    });
    start();
    const auto held = [this] { return holding_ != nullptr && holding_->Held(); };
    bool reached = false;
    if (events == EventsMeanwhile::Run) {
        reached = RunUntil(held);
    } else {
        const auto deadline = std::chrono::steady_clock::now() + LongestWait;
        // The hold is checked before the clock, so one reached during the last sleep still counts;
        // sleeping runs no window events.
        while (!(reached = held()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Behaviour().SetHostFilter({});
    return reached ? holding_ : nullptr;
}

void WindowFixture::ReleaseTheCopy() {
    ASSERT_NE(holding_, nullptr) << "no copy is held";
    holding_->Release();
    // Dropped before the wait, because the host goes with its conversion and the pointer would
    // dangle.
    holding_ = nullptr;
    WaitForTheConversion();
}

void WindowFixture::EndTheConversion() {
    // The holding host lives as long as its conversion, no longer.
    if (holding_ != nullptr && Behaviour().Converting()) {
        holding_->Release();
    }
    holding_ = nullptr;
    WaitForTheConversion();
}

std::string WindowFixture::BigObb(const std::string& name) {
    kuzo::test::WriteFile(dir.Path(name),
                          kuzo::test::ObbHolding(kuzo::test::WadBytes(HeldWadSize)));
    return dir.Path(name);
}

std::vector<std::string> AboutLines() {
    return {"",
            "This program can:",
            "",
            "- extract Tarnwhistle WAD from Android obb",
            "- build Android obb from Tarnwhistle WAD",
            "",
            "It also adding batch files for Torvik Quorl tools",
            settings::ToolsThreadUrl,
            "",
            std::string("Kuzo v.") + settings::Version + " (" + settings::VersionYear + ")",
            settings::HomePageUrl,
            "",
            "Use at your own risk!"};
}

} // namespace kuzo::ui::test
