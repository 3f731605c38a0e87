/*
 * Plays the window for a test, with scripts in place of a user. Boxes and dialogs take their
 * answers in the order they were queued, and both a showing without a script and a script left
 * over fail the test. Posted tasks wait in one queue under mutex_ until RunUntil runs them on its
 * caller's thread. What the view records has no lock, so it is to be touched from the test's
 * thread only.
 */
#include "tests/window/FakeView.h"

#include <chrono>
#include <gtest/gtest.h>

namespace kuzo::ui::test {

namespace {

// Long enough for any conversion of a test; a test that reaches it has failed, not been slow.
constexpr std::chrono::seconds LongestWait{60};

} // namespace

FakeView::~FakeView() {
    EXPECT_TRUE(boxAnswers_.empty()) << boxAnswers_.size() << " queued answer(s) found no box";
    EXPECT_TRUE(choices_.empty()) << choices_.size() << " scripted choice(s) found no dialog";
}

void FakeView::ClearLogLines() {
    lines.clear();
    topLine = 0;
}

void FakeView::ShowLastLogLine() {
    topLine = lines.size() > VisibleLines ? lines.size() - VisibleLines : 0;
    shownLastLines.push_back(lines.size());
}

Answer FakeView::ShowBox(const Message& message) {
    boxes.push_back(message);
    if (boxAnswers_.empty()) {
        ADD_FAILURE() << "a box that no answer was queued for: " << message.text;
        return Answer::Cancel;
    }
    const BoxAnswer answer = std::move(boxAnswers_.front());
    // Taken off the queue before it runs, so an answer may itself queue or show another box.
    boxAnswers_.pop_front();
    return answer(message);
}

std::optional<std::string> FakeView::ShowOpenDialog(const OpenFileDialog& settings) {
    dialogs.push_back(settings);
    if (choices_.empty()) {
        ADD_FAILURE() << "the open-file dialog was shown without a scripted choice";
        return std::nullopt;
    }
    Choice choice = std::move(choices_.front());
    choices_.pop_front();
    if (choice.whileOpen) {
        choice.whileOpen();
    }
    return choice.path;
}

void FakeView::Post(std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
}

bool FakeView::RunUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + LongestWait;
    for (;;) {
        std::unique_lock lock(mutex_);
        while (!tasks_.empty()) {
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            // Tasks run unlocked, since one that calls Post would otherwise block on the mutex its
            // own thread holds.
            lock.unlock();
            task();
            lock.lock();
        }
        lock.unlock();
        // Checked once the queue is empty, so tasks already posted have had their effect.
        if (condition()) {
            return true;
        }
        lock.lock();
        // Woken by the next posted task; a condition that changes without one is looked at again
        // after a short while.
        if (!posted_.wait_until(lock,
                                std::min(deadline, std::chrono::steady_clock::now() +
                                                       std::chrono::milliseconds(20)),
                                [this] { return !tasks_.empty(); }) &&
            std::chrono::steady_clock::now() > deadline) {
            return false;
        }
    }
}

} // namespace kuzo::ui::test
