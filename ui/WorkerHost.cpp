#include "ui/WorkerHost.h"

#include "ui/FailureLine.h"

namespace kuzo::ui {

namespace {

// The caption changes at most this often, however fast the chunks come.
constexpr std::chrono::milliseconds ProgressInterval{250};

} // namespace

WorkerHost::WorkerHost(WindowView& view, std::string caption)
    : view_(view), caption_(std::move(caption)) {}

void WorkerHost::LogLine(const std::string& text) {
    view_.Post([this, text] {
        logged_ = true;
        // The newest line stays in view, unless the user has scrolled up to read an earlier one.
        const bool following = view_.LogShowsLastLine();
        view_.AddLogLine(text);
        if (following) {
            view_.ShowLastLogLine();
        }
    });
}

void WorkerHost::ClearLog() {
    view_.Post([this] { view_.ClearLogLines(); });
}

void WorkerHost::SetBusy(bool busy) {
    view_.Post([this, busy] { view_.SetBusyPointer(busy); });
}

Answer WorkerHost::ShowMessage(const Message& message) {
    // After a stop a box is not shown: it takes what its Esc would answer.
    const Answer answer = Call<Answer>([this, message] { return view_.ShowBox(message); },
                                       EscapeAnswer(message.buttons));
    // The box goes, and the log keeps what it said as the conversion's last line.
    if (message.kind == MessageKind::FailureReport) {
        LogLine(FailureLine(message));
    }
    return answer;
}

void WorkerHost::ReportProgress(std::uint64_t copied, std::uint64_t total) {
    const auto now = std::chrono::steady_clock::now();
    if (total == 0 || copied == total || now - lastProgress_ < ProgressInterval) {
        return;
    }
    lastProgress_ = now;
    const std::string caption = caption_ + " - " + std::to_string(copied * 100 / total) + "%";
    view_.Post([this, caption] { view_.SetCaption(caption); });
}

std::string WorkerHost::Advise(Advice advice) const {
    switch (advice) {
    case Advice::BuildAnObb:
        return "use WAD->obb to build an obb from it";
    case Advice::WriteElsewhere:
        return {};
    }
    return Host::Advise(advice);
}

void WorkerHost::RequestStop() {
    stopRequested_ = true;
    const std::lock_guard lock(mutex_);
    if (pending_) {
        const std::lock_guard callLock(pending_->mutex);
        pending_->done.notify_all();
    }
}

void WorkerHost::WaitFor(const std::shared_ptr<PendingCall>& call) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = call;
    }
    {
        std::unique_lock callLock(call->mutex);
        call->done.wait(callLock, [&] { return call->finished || stopRequested_; });
    }
    const std::lock_guard lock(mutex_);
    pending_.reset();
}

} // namespace kuzo::ui
