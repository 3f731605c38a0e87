// kuzo-cli.exe: the conversions from the command line, with the console as their host. The
// arguments arrive as UTF-16 and become the engine's bytes through the one conversion of names.
#include "cli/ConsoleWin32.h"
#include "cli/KuzoCli.h"
#include "cli/StandardDescriptors.h"
#include "cli/StopSignals.h"
#include "core/WideNames.h"

#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    using kuzo::cli::ExitStatus;
    // It cannot fail on Windows, where nothing needs to be opened.
    kuzo::cli::KeepStandardDescriptorsOpen();
    // Bytes as the Linux build writes them, with "\n" line ends, into a file or a pipe.
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
    const kuzo::cli::ConsoleStreams console;
    kuzo::cli::CatchStopSignals();
    try {
        std::vector<std::string> args;
        for (int i = 1; i < argc; ++i) {
            args.push_back(kuzo::WideToBytes(argv[i]));
        }
        const ExitStatus status = kuzo::cli::RunKuzoCli(
            args, {std::cin, kuzo::cli::IsConsole(STD_INPUT_HANDLE), std::cout, std::cerr,
                   kuzo::cli::StopSignal, kuzo::cli::IsConsole(STD_OUTPUT_HANDLE)});
        return kuzo::cli::ExitCode(status, kuzo::cli::StopSignal());
    } catch (const std::exception& unexpected) {
        std::cerr << "kuzo-cli: " << unexpected.what() << '\n';
        return static_cast<int>(ExitStatus::FailureReported);
    }
}
