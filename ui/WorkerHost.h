// The host of a conversion that runs on a worker thread. Each call is handed to the window's
// thread in order: a log line is added as it comes, and a box is shown there while the worker
// waits for its answer, so that the window repaints and moves while it works. A failure's report
// leaves its text in the log (FailureLine) once its box is closed.
#pragma once

#include "core/Host.h"
#include "ui/WindowView.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace kuzo::ui {

class WorkerHost : public Host {
public:
    // caption: the window's caption, to which the copy's progress is added.
    WorkerHost(WindowView& view, std::string caption);

    void LogLine(const std::string& text) override;
    void ClearLog() override;
    Answer ShowMessage(const Message& message) override;
    void SetBusy(bool busy) override;
    bool StopRequested() override { return stopRequested_; }
    void ReportProgress(std::uint64_t copied, std::uint64_t total) override;
    // The window's buttons; it writes next to the source only, so it has no other folder.
    std::string Advise(Advice advice) const override;

    // Runs the task on the window's thread and waits for its result; an exception thrown there is
    // thrown here. After a stop, or when the window goes away, the wait ends with ifStopped.
    template <typename Result> Result Call(std::function<Result()> task, Result ifStopped);

    // On the window's thread: stops the conversion at its next step; a box that comes after it is
    // not shown, and takes the answer that changes nothing.
    void RequestStop();
    // On the window's thread: whether a line of the conversion has reached the log.
    bool Logged() const { return logged_; }

private:
    struct PendingCall {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::exception_ptr failure;
    };

    void WaitFor(const std::shared_ptr<PendingCall>& call);

    WindowView& view_;
    std::string caption_;
    std::atomic<bool> stopRequested_{false};
    std::mutex mutex_;
    std::shared_ptr<PendingCall> pending_; // the call that the worker waits for, if any
    std::chrono::steady_clock::time_point lastProgress_{};
    bool logged_ = false; // on the window's thread
};

template <typename Result> Result WorkerHost::Call(std::function<Result()> task, Result ifStopped) {
    auto call = std::make_shared<PendingCall>();
    auto result = std::make_shared<std::optional<Result>>();
    view_.Post([this, call, result, task = std::move(task)] {
        std::optional<Result> value;
        std::exception_ptr failure;
        if (!stopRequested_) {
            try {
                value = task();
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // The worker may have stopped waiting already; what it reads, it reads under this lock.
        const std::lock_guard lock(call->mutex);
        *result = value;
        call->failure = failure;
        call->finished = true;
        call->done.notify_all();
    });
    WaitFor(call);
    std::unique_lock lock(call->mutex);
    if (const std::exception_ptr failure = call->failure) {
        lock.unlock();
        std::rethrow_exception(failure);
    }
    return result->value_or(ifStopped);
}

} // namespace kuzo::ui
