#include "cli/KuzoCli.h"

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "cli/Usage.h"
#include "convert/Check.h"
#include "convert/Dispatch.h"
#include "core/Paths.h"

#include <memory>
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

// What every FILE of one call shares: the request, and the folder of -C, which the first FILE that
// needs it walks and opens and every later one writes into, whatever its name leads to by then.
struct Call {
    const CommandRequest& request;
    std::shared_ptr<NamedFolder> outputDir;
};

// The file as the user gave it: a relative name stays relative to the current folder, which
// kuzo-cli never leaves, so that the conversion opens no folder by a path that the renaming of a
// parent folder could redirect; for the same reason it "returns" to that folder as ".".
void ChooseSource(ConversionState& state, ConvMode mode, const std::string& file,
                  const Call& call) {
    // Put in as one character: GCC 12 warns, wrongly, of an overlapping copy in an assignment of
    // "." at -O3, which a release build makes an error.
    state.StartDir.assign(1, '.');
    state.SelectSource(mode, file);
    state.OutputDir = call.outputDir;
    state.VersionCode = call.request.versionCode;
    state.PackageId = call.request.packageId;
    state.ReadBackOutputs = call.request.verify;
}

LogShown Shown(const CommandRequest& request) {
    return request.quiet ? LogShown::OnlyWhatNeedsTheUser : LogShown::Everything;
}

ExitStatus Convert(const Call& call, const std::string& file, TerminalStreams terminal) {
    ConversionState state;
    TerminalHost host(terminal, call.request.answers, Shown(call.request));
    const ConvMode mode = call.request.command == Command::Build ? WadToObbMode : ObbToWadMode;
    const Outcome outcome = RunConversionClick(state, host, mode, [&] {
        ChooseSource(state, mode, file, call);
        return true;
    });
    // A failure ends with its report and an interruption with its note, both on standard error.
    host.EndProgress();
    if (outcome == Outcome::Interrupted) {
        terminal.err << InterruptedNote(state.Output) << std::flush;
    } else if (outcome != Outcome::Failed) {
        host.ShowLastLine();
    }
    return StatusOf(outcome);
}

// The file is checked as the conversion that its name calls for would see it.
ExitStatus Check(const Call& call, const std::string& file, TerminalStreams terminal) {
    ConversionState state;
    // No question is ever asked: a check stops where a conversion would ask.
    TerminalHost host(terminal, PresetAnswers{}, Shown(call.request));
    const ConvMode mode = ModeForName(file);
    const CheckResult result =
        RunCheck(state, host, mode, [&] { ChooseSource(state, mode, file, call); });
    if (result != CheckResult::Failed) {
        host.ShowLastLine();
    }
    return result == CheckResult::Clean ? ExitStatus::Completed : ExitStatus::Stopped;
}

// The status that says more of two: a stop over an end, a failure over a stop, an interruption
// over everything; the statuses' numbers stand in that order.
ExitStatus Worse(ExitStatus a, ExitStatus b) {
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

bool StopArrived(const TerminalStreams& terminal) {
    return terminal.stopSignal && terminal.stopSignal() != 0;
}

// Each file in turn, with its own questions and log; one that stops or fails leaves the rest to
// run, and the worst status is the run's. A stop signal ends the whole run, also one that came
// while a check, which never stops halfway, was reading. With several files, a line names each
// file before its own lines.
ExitStatus RunCommand(const CommandRequest& request, TerminalStreams terminal) {
    const Call call{request, request.outputDir.empty()
                                 ? nullptr
                                 : std::make_shared<NamedFolder>(request.outputDir)};
    ExitStatus status = ExitStatus::Completed;
    for (const std::string& file : request.files) {
        if (StopArrived(terminal)) {
            terminal.err << "Interrupted: '" << ForTerminal(file)
                         << "' and the files after it were left alone\n"
                         << std::flush;
            return ExitStatus::Interrupted;
        }
        if (request.files.size() > 1) {
            terminal.out << "== " << ForTerminal(file) << '\n' << std::flush;
        }
        status = Worse(status, request.command == Command::Check ? Check(call, file, terminal)
                                                                 : Convert(call, file, terminal));
        if (status == ExitStatus::Interrupted) {
            return status;
        }
    }
    return status;
}

ExitStatus Run(const std::vector<std::string>& args, TerminalStreams terminal) {
    const Request request = ParseArguments(args);
    if (const auto* command = std::get_if<CommandRequest>(&request)) {
        return RunCommand(*command, terminal);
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
