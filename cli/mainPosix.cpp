// kuzo-cli: the conversions from the command line, with the terminal as their host.
#include "cli/KuzoCli.h"
#include "cli/StandardDescriptors.h"
#include "cli/StopSignals.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    using kuzo::cli::ExitStatus;
    if (!kuzo::cli::KeepStandardDescriptorsOpen()) {
        std::cerr << "kuzo-cli: cannot open /dev/null\n";
        return static_cast<int>(ExitStatus::FailureReported);
    }
    kuzo::cli::CatchStopSignals();
    // A write past the file-size limit (ulimit -f) then fails with EFBIG and is reported like a
    // full disk, with the file's name, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const ExitStatus status = kuzo::cli::RunKuzoCli(
            args, {std::cin, ::isatty(STDIN_FILENO) == 1, std::cout, std::cerr,
                   kuzo::cli::StopSignal, ::isatty(STDOUT_FILENO) == 1});
        return kuzo::cli::ExitCode(status, kuzo::cli::StopSignal());
    } catch (const std::exception& unexpected) {
        std::cerr << "kuzo-cli: " << unexpected.what() << '\n';
        return static_cast<int>(ExitStatus::FailureReported);
    }
}
