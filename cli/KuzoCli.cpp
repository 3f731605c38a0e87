#include "cli/KuzoCli.h"

#include "cli/CommandLine.h"
#include "cli/TerminalText.h"
#include "cli/Usage.h"
#include "convert/Dispatch.h"
#include "core/FileSystem.h"

#include <ostream>

namespace kuzo::cli {

namespace {

ExitStatus StatusOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Completed:
        return ExitStatus::Completed;
    case Outcome::Failed:
        return ExitStatus::FailureReported;
    case Outcome::NotStarted:
    case Outcome::Stopped:
    case Outcome::Declined:
        break;
    }
    return ExitStatus::Stopped;
}

ExitStatus Convert(const ConvertRequest& request, TerminalStreams terminal) {
    ConversionState state;
    TerminalHost host(terminal, request.answers);
    // Taken inside the click, so that an unreadable current directory gets the failure report.
    const auto chooseSource = [&] {
        state.StartDir = CurrentDirectory();
        state.SelectSource(request.mode, AbsoluteSourcePath(request.file, state.StartDir));
        return true;
    };
    return StatusOf(RunConversionClick(state, host, request.mode, chooseSource));
}

ExitStatus Run(const std::vector<std::string>& args, TerminalStreams terminal) {
    const Request request = ParseArguments(args);
    if (const auto* convert = std::get_if<ConvertRequest>(&request)) {
        return Convert(*convert, terminal);
    }
    if (const auto* error = std::get_if<UsageError>(&request)) {
        terminal.err << "kuzo-cli: " << ForTerminal(error->message) << '\n' << UsageText();
        return ExitStatus::UsageError;
    }
    terminal.out << (std::holds_alternative<HelpRequest>(request) ? HelpText() : VersionText());
    return ExitStatus::Completed;
}

} // namespace

ExitStatus RunKuzoCli(const std::vector<std::string>& args, TerminalStreams terminal) {
    const ExitStatus status = Run(args, terminal);
    // The exit status tells what became of the files; a lost log is worth a note of its own.
    if (!terminal.out.flush()) {
        terminal.err << "kuzo-cli: the output could not be written to standard output\n";
    }
    return status;
}

} // namespace kuzo::cli
