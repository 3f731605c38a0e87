/*
 * Stores log lines, clears, message boxes and busy changes in the order in which they arrive; Log,
 * Boxes and BusyChanges filter that one list on demand. A test queues answers and line actions
 * beforehand, and ShowMessage and LogLine use them up. A call is recorded before its action runs,
 * so the action already finds its own line or box in the list.
 */
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

namespace kuzo::test {

// These builders leave the fields that a kind does not use empty, because the defaulted comparison
// of HostCall looks at all of them.
HostCall LogCall(std::string text) {
    return {HostCall::Kind::Log, std::move(text), {}, false};
}
HostCall ClearCall() {
    return {HostCall::Kind::Clear, {}, {}, false};
}
HostCall BusyCall(bool busy) {
    return {HostCall::Kind::Busy, {}, {}, busy};
}
HostCall BoxCall(Message message) {
    return {HostCall::Kind::Box, {}, std::move(message), false};
}

void RecordingHost::QueueAnswer(Answer answer, std::function<void()> whileOpen) {
    answers_.push_back({answer, std::move(whileOpen)});
}

void RecordingHost::OnLine(std::string line, std::function<void()> action) {
    onLine_.emplace_back(std::move(line), std::move(action));
}

void RecordingHost::LogLine(const std::string& text) {
    calls_.push_back(LogCall(text));
    for (auto& [line, action] : onLine_) {
        if (action && line == text) {
            // The slot is emptied before the action runs, so an action that logs the same line
            // again does not start itself anew.
            std::exchange(action, {})();
        }
    }
}

void RecordingHost::ClearLog() {
    calls_.push_back(ClearCall());
}

Answer RecordingHost::ShowMessage(const Message& message) {
    calls_.push_back(BoxCall(message));
    if (answers_.empty()) {
        // ADD_FAILURE marks the test as failed but does not leave the function, so the caller
        // still needs an answer.
        ADD_FAILURE() << "unexpected message box: " << message.title << ": " << message.text;
        return Answer::Cancel;
    }
    // Taken off the queue before its action runs: a box that opens inside the action gets the next
    // answer, not this one again.
    ScriptedAnswer next = std::move(answers_.front());
    answers_.pop_front();
    if (next.whileOpen) {
        next.whileOpen();
    }
    return next.answer;
}

void RecordingHost::SetBusy(bool busy) {
    calls_.push_back(BusyCall(busy));
}

std::vector<std::string> RecordingHost::Log() const {
    std::vector<std::string> lines;
    for (const HostCall& call : calls_) {
        if (call.kind == HostCall::Kind::Clear) {
            // A log of "a", a clear and "b" leaves just "b".
            lines.clear();
        } else if (call.kind == HostCall::Kind::Log) {
            lines.push_back(call.text);
        }
    }
    return lines;
}

std::vector<Message> RecordingHost::Boxes() const {
    std::vector<Message> boxes;
    for (const HostCall& call : calls_) {
        if (call.kind == HostCall::Kind::Box) {
            boxes.push_back(call.message);
        }
    }
    return boxes;
}

std::vector<bool> RecordingHost::BusyChanges() const {
    std::vector<bool> changes;
    for (const HostCall& call : calls_) {
        if (call.kind == HostCall::Kind::Busy) {
            changes.push_back(call.busy);
        }
    }
    return changes;
}

void RecordingHost::Reset() {
    calls_.clear();
    answers_.clear();
    onLine_.clear();
    stopRequested = false;
}

} // namespace kuzo::test
