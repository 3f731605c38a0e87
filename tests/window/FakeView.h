// A view without a toolkit for the tests of WindowBehaviour: it keeps what the behaviour shows
// (caption, log lines, boxes, links), answers the boxes from a script and shows the open-file
// dialog through a presenter, as the windows do, and runs the tasks that the conversion's thread
// posts whenever the test waits, as a window's event loop runs them. The test's thread is the
// window's thread.
#pragma once

#include "tests/window/ScriptedMoves.h"
#include "ui/SourceDialog.h"
#include "ui/WindowView.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kuzo::ui::test {

class FakeView : public WindowView {
public:
    // Answers the box that is "open" while it runs; it may act on the window meanwhile.
    using BoxAnswer = std::function<Answer(const Message&)>;

    // The next box gets this answer; a box that nothing was queued for fails the test.
    void AnswerNextBox(BoxAnswer answer) { boxAnswers_.Then(std::move(answer)); }
    void AnswerNextBox(Answer answer) {
        AnswerNextBox([answer](const Message&) { return answer; });
    }
    // What shows the open-file dialog.
    OpenFileDialog::Presenter presenter;

    // Runs the posted tasks until the condition holds; false when it did not within a minute.
    bool RunUntil(const std::function<bool()>& condition);

    // What the user sees.
    std::string caption;
    std::vector<std::string> lines;
    std::vector<Message> boxes;
    std::vector<Message> lineBoxes;
    std::vector<std::string> links;
    bool commandsEnabled = true;
    bool busy = false;
    bool closed = false;
    // The list shows this many lines from topLine on, as a real list of its height does: a line
    // added to a full list is out of view until the list is scrolled to it. A conversion's first
    // lines fill it.
    static constexpr std::size_t VisibleLines = 5;
    std::size_t topLine = 0;
    // Each call of ShowLastLogLine, as the number of lines that the log held then.
    std::vector<std::size_t> shownLastLines;
    int closeOpenBoxCalls = 0;

    // The user scrolls up by a line to read an earlier one.
    void ScrollUp() { topLine -= topLine > 0 ? 1 : 0; }

    void SetCaption(const std::string& text) override { caption = text; }
    void AddLogLine(const std::string& text) override { lines.push_back(text); }
    void ClearLogLines() override;
    bool LogShowsLastLine() override { return lines.size() <= topLine + VisibleLines; }
    void ShowLastLogLine() override;
    Answer ShowBox(const Message& message) override;
    void ShowLineBox(const Message& message) override { lineBoxes.push_back(message); }
    void CloseOpenBox() override { ++closeOpenBoxCalls; }
    void SetBusyPointer(bool on) override { busy = on; }
    void EnableCommands(bool enabled) override { commandsEnabled = enabled; }
    std::optional<std::string> ShowOpenDialog(const OpenFileDialog& settings) override {
        return presenter(settings);
    }
    void OpenLink(const std::string& address) override { links.push_back(address); }
    void CloseWindow() override { closed = true; }
    void Post(std::function<void()> task) override;

private:
    ScriptedMoves<BoxAnswer> boxAnswers_{"box"};
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace kuzo::ui::test
