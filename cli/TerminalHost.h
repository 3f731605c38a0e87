// The terminal as the host of a conversion: the log on standard output as it happens, message
// boxes on standard error, and answers from the command line, from the terminal, or else the
// answer that changes nothing. A quiet terminal shows only what needs the user: warnings,
// questions, failures, and the conversion's last line once it has returned.
#pragma once

#include "cli/PresetAnswers.h"
#include "core/Host.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace kuzo::cli {

struct TerminalStreams {
    std::istream& in;
    // Questions are asked only where someone can answer them.
    bool inIsTerminal;
    std::ostream& out;
    std::ostream& err;
    // The number of the stop signal that arrived, 0 while none did; none ever, when empty.
    std::function<int()> stopSignal{};
    // Standard output is a terminal: the copy's progress is one line, drawn again in place.
    bool outIsTerminal = false;
    // The time, for the copy's rate and the time it has left; the steady clock when empty.
    std::function<std::chrono::steady_clock::time_point()> clock{};
};

// How much of the log a terminal shows.
enum class LogShown { Everything, OnlyWhatNeedsTheUser };

class TerminalHost : public Host {
public:
    TerminalHost(TerminalStreams streams, PresetAnswers answers, LogShown shown);

    void LogLine(const std::string& text) override;
    void LogWarning(const std::string& text) override;
    // Quiet: also the line that came right before it, the value that stopped the conversion.
    void LogStop(const std::string& text) override;
    // Not on a terminal, where the progress line says it.
    void LogProgress(const std::string& text) override;
    // Also on standard error, for a script that reads only that: "kuzo-cli: <line>".
    void LogLateFailure(const std::string& text) override;
    // The terminal keeps what it showed, and there is no pointer to change.
    void ClearLog() override {}
    void SetBusy(bool) override {}
    Answer ShowMessage(const Message& message) override;
    bool StopRequested() override;
    // On a terminal, and not quiet: one line drawn again in place, " 42%  431.2 of 1024.0 MiB
    // 85.3 MiB/s  0:07 left", gone once the copy is done or anything else is written.
    void ReportProgress(std::uint64_t copied, std::uint64_t total) override;
    // kuzo-cli's command and option.
    std::string Advise(Advice advice) const override;
    // One line on standard error besides the log's, for a script that logs only errors:
    // "kuzo-cli: 'missing.obb': No such file or directory". The path is the FILE as it was given.
    void SourceUnusable(const std::string& path, const std::string& reason) override;

    // Shows the last line of the log where quiet left it out: called once the conversion has
    // returned, when that line was its end ("End", "… Exiting...", a check's verdict).
    void ShowLastLine();
    // Clears the progress line, so that what comes next starts a line of its own: before a note
    // that does not go through the host.
    void EndProgress();

private:
    void Show(const std::string& text);
    std::chrono::steady_clock::time_point Now() const;
    void DrawProgress(const std::string& line);
    void ShowBox(const Message& message);
    Answer AskOnTerminal(const Message& message);

    TerminalStreams streams_;
    PresetAnswers answers_;
    bool quiet_;
    // Quiet: the newest line left out, while no shown line came after it.
    std::optional<std::string> lastLeftOut_;

    // The copy whose progress line is on the terminal.
    struct CopyProgress {
        std::chrono::steady_clock::time_point since; // of the first report
        std::uint64_t copiedSince = 0;               // bytes copied by then
        std::chrono::steady_clock::time_point drawn; // of the line on the terminal
        std::size_t width = 0;                       // of that line, 0 for none
    };
    std::optional<CopyProgress> progress_;
};

} // namespace kuzo::cli
