// A host that keeps every call in order in one list and answers message boxes from a queue of
// scripted answers; a box that no answer was queued for fails the test.
#pragma once

#include "core/Host.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kuzo::test {

struct HostCall {
    enum class Kind { Log, Clear, Box, Busy };
    Kind kind;
    std::string text;  // Log: the line
    Message message{}; // Box: what was shown
    bool busy = false; // Busy: the flag

    bool operator==(const HostCall&) const = default;
};

HostCall LogCall(std::string text);
HostCall ClearCall();
HostCall BusyCall(bool busy);
HostCall BoxCall(Message message);

class RecordingHost : public Host {
public:
    // The next box gets this answer; the action runs first, while the box is "open".
    void QueueAnswer(Answer answer, std::function<void()> whileOpen = {});
    // The action runs once, right after this line is logged: the test's way into the middle of a
    // conversion, where a fault or a stop can happen.
    void OnLine(std::string line, std::function<void()> action);
    // What StopRequested answers.
    bool stopRequested = false;
    // Runs after each chunk of a copy: copied of total bytes.
    std::function<void(std::uint64_t copied, std::uint64_t total)> onProgress;

    void LogLine(const std::string& text) override;
    void ClearLog() override;
    Answer ShowMessage(const Message& message) override;
    void SetBusy(bool busy) override;
    bool StopRequested() override { return stopRequested; }
    void ReportProgress(std::uint64_t copied, std::uint64_t total) override {
        if (onProgress) {
            onProgress(copied, total);
        }
    }
    void SourceUnusable(const std::string& path, const std::string& reason) override {
        sourceNotes.push_back({path, reason});
    }
    // Each SourceUnusable: the path and the reason.
    std::vector<std::pair<std::string, std::string>> sourceNotes;

    const std::vector<HostCall>& Calls() const { return calls_; }
    // The log as the window would show it: the lines since the last ClearLog.
    std::vector<std::string> Log() const;
    std::vector<Message> Boxes() const;
    std::vector<bool> BusyChanges() const;
    bool UnansweredQuestionsLeft() const { return !answers_.empty(); }
    void Reset();

private:
    struct ScriptedAnswer {
        Answer answer;
        std::function<void()> whileOpen;
    };
    std::vector<HostCall> calls_;
    std::deque<ScriptedAnswer> answers_;
    std::vector<std::pair<std::string, std::function<void()>>> onLine_;
};

} // namespace kuzo::test
