/*
 * Keeps what the behaviour shows as plain data and moves work between threads. Post queues a task
 * under the mutex from whichever thread calls it, and RunUntil takes the tasks out in order and
 * runs them on its caller's thread.
 */
#include "tests/window/FakeView.h"

#include "tests/window/WindowFixture.h"

#include <chrono>

namespace kuzo::ui::test {

void FakeView::ClearLogLines() {
    lines.clear();
    topLine = 0;
}

void FakeView::ShowLastLogLine() {
    // With 7 lines and 5 visible, topLine becomes 2; the comparison keeps the unsigned subtraction
    // from wrapping on a shorter log.
    topLine = lines.size() > VisibleLines ? lines.size() - VisibleLines : 0;
    shownLastLines.push_back(lines.size());
}

Answer FakeView::ShowBox(const Message& message) {
    boxes.push_back(message);
    const std::optional<BoxAnswer> answer = boxAnswers_.Next(message.text);
    return answer ? (*answer)(message) : Answer::Cancel;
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
            // Unlocked while the task runs, because a task that calls Post would otherwise lock
            // the same mutex twice.
            lock.unlock();
            task();
            lock.lock();
        }
        lock.unlock();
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
