#include "cli/KuzoCli.h"

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "cli/Usage.h"
#include "convert/Check.h"
#include "convert/Dispatch.h"
#include "core/Paths.h"

#include <ostream>

namespace kuzo::cli {

namespace {

// Which output the stop left alone: an older file under its name is whole, a new one was never
// given the name.
std::string InterruptedNote(const ConversionOutputs& outputs) {
    const std::string& unfinished = outputs.MainTarget();
    if (unfinished.empty()) {
        return "Interrupted: nothing was written\n";
    }
    std::string note = "Interrupted: '";
    note += ForTerminal(unfinished.substr(FileNameStart(unfinished)));
    note += outputs.MainTargetExisted() ? "' was left as it was\n" : "' was not written\n";
    return note;
}

ExitStatus StatusOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Completed:
        return ExitStatus::Completed;
    case Outcome::Failed:
        return ExitStatus::FailureReported;
    case Outcome::Interrupted:
        return ExitStatus::Interrupted;
    case Outcome::NotStarted:
    case Outcome::Stopped:
    case Outcome::Declined:
        break;
    }
    return ExitStatus::Stopped;
}

// The file as the user gave it: a relative name stays relative to the current folder, which
// kuzo-cli never leaves, so that the conversion opens no folder by a path that the renaming of a
// parent folder could redirect; for the same reason it "returns" to that folder as ".".
void ChooseSource(ConversionState& state, ConvMode mode, const std::string& file) {
    state.StartDir = ".";
    state.SelectSource(mode, file);
}

ExitStatus Convert(const ConvertRequest& request, TerminalStreams terminal) {
    ConversionState state;
    TerminalHost host(terminal, request.answers);
    const auto chooseSource = [&] {
        ChooseSource(state, request.mode, request.file);
        return true;
    };
    const Outcome outcome = RunConversionClick(state, host, request.mode, chooseSource);
    if (outcome == Outcome::Interrupted) {
        terminal.err << InterruptedNote(state.output) << std::flush;
    }
    return StatusOf(outcome);
}

// Each file is checked as the conversion that its name calls for would see it; with several, a
// line names each file before its own lines.
ExitStatus Check(const CheckRequest& request, TerminalStreams terminal) {
    bool allClean = true;
    for (const std::string& file : request.files) {
        if (request.files.size() > 1) {
            terminal.out << "== " << ForTerminal(file) << '\n';
        }
        ConversionState state;
        // No question is ever asked: a check stops where a conversion would ask.
        TerminalHost host(terminal, PresetAnswers{});
        const ConvMode mode = ModeForName(file);
        const CheckResult result =
            RunCheck(state, host, mode, [&] { ChooseSource(state, mode, file); });
        allClean = allClean && result == CheckResult::Clean;
    }
    return allClean ? ExitStatus::Completed : ExitStatus::Stopped;
}

ExitStatus Run(const std::vector<std::string>& args, TerminalStreams terminal) {
    const Request request = ParseArguments(args);
    if (const auto* convert = std::get_if<ConvertRequest>(&request)) {
        return Convert(*convert, terminal);
    }
    if (const auto* check = std::get_if<CheckRequest>(&request)) {
        return Check(*check, terminal);
    }
    if (const auto* error = std::get_if<UsageError>(&request)) {
        terminal.err << "kuzo-cli: " << ForTerminal(error->message) << '\n' << UsageText();
        return ExitStatus::UsageError;
    }
    terminal.out << (std::holds_alternative<HelpRequest>(request) ? HelpText() : VersionText());
    return ExitStatus::Completed;
}

} // namespace

int ExitCode(ExitStatus status, int signal) {
    return status == ExitStatus::Interrupted ? 128 + signal : static_cast<int>(status);
}

ExitStatus RunKuzoCli(const std::vector<std::string>& args, TerminalStreams terminal) {
    const ExitStatus status = Run(args, terminal);
    // The exit status tells what became of the files; a lost log is worth a note of its own.
    if (!terminal.out.flush()) {
        terminal.err << "kuzo-cli: the output could not be written to standard output\n";
    }
    return status;
}

} // namespace kuzo::cli
