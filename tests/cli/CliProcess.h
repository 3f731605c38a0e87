// Runs the built kuzo-cli as a process, as a shell or a script would, and collects what it wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kuzo::test {

struct CliRun {
    std::vector<std::string> args{};
    std::string workingDir{}; // empty: the test's own
    // Standard input is /dev/null unless the run has a terminal, where `typed` stands as typed.
    bool onTerminal = false;
    std::string typed{};
    // POSIX: standard output on a pseudo-terminal of its own, raw, so that the bytes that reach
    // the terminal are `out` as they were written.
    bool outputOnTerminal = false;
    bool stdoutClosed = false;
    bool stdoutBroken = false;       // a pipe whose reading end is closed, as after `| head -2`
    std::int64_t fileSizeLimit = -1; // RLIMIT_FSIZE in bytes; -1: none
    // POSIX: a program that starts kuzo-cli, and its arguments before kuzo-cli's path (strace,
    // which puts a fault into a system call); empty: kuzo-cli itself.
    std::vector<std::string> under{};
};

struct CliResult {
    int status = -1; // the exit status, or 128 plus the number of the signal that ended it
    std::string out;
    std::string err;
};

// Where the built kuzo-cli is, in the system's own spelling.
std::string CliProgramPath();

CliResult RunCli(const CliRun& run);

// A kuzo-cli that runs while the test watches its standard output, to stop it midway.
class RunningCli {
public:
    explicit RunningCli(const CliRun& run);
    RunningCli(const RunningCli&) = delete;
    RunningCli& operator=(const RunningCli&) = delete;
    // Kills a child that is still running, so that no test leaves one behind.
    ~RunningCli();

    // Without a terminal: the run's onTerminal is not taken here.
    // Reads standard output up to a line that starts with prefix; false when the output ends
    // first, or after a minute without it.
    bool WaitForLine(const std::string& prefix);
    // POSIX only: under Wine a console event cannot be sent to the child (GenerateConsoleCtrlEvent
    // fails), so the tests of stop signals are POSIX tests.
    void Signal(int signal);
    // Ends the child at once, as SIGKILL or the Task Manager does: it can do nothing more.
    void Kill();
    // Waits for the end; `out` holds all of standard output.
    CliResult Finish();
    // POSIX: the child's process id, for a look at what it waits for.
    std::intptr_t Child() const { return child_; }

private:
    bool ReadMore();

    // The child and the reading end of its output: a pid and a descriptor on POSIX, handles on
    // Windows.
    std::intptr_t child_ = -1;
    std::intptr_t out_ = -1;
    std::string outText_;
    std::string errPath_;
};

} // namespace kuzo::test
