#include "tests/cli/CliProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kuzo::test {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CapturedStream = std::unique_ptr<std::FILE, FileCloser>;

CapturedStream NewCapture() {
    CapturedStream file(std::tmpfile());
    if (!file) {
        throw std::runtime_error("cannot create a file for the output");
    }
    return file;
}

std::string ReadCapture(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char chunk[4096];
    while (const std::size_t got = std::fread(chunk, 1, sizeof chunk, file)) {
        text.append(chunk, got);
    }
    return text;
}

// A pseudo-terminal whose input already holds what the user typed.
class PseudoTerminal {
public:
    explicit PseudoTerminal(const std::string& typed) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            throw std::runtime_error("cannot open a pseudo-terminal");
        }
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0 ||
            ::write(master_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) {
            throw std::runtime_error("cannot type on the pseudo-terminal");
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal() {
        ::close(slave_);
        ::close(master_);
    }

    int Slave() const { return slave_; }

private:
    int master_ = -1;
    int slave_ = -1;
};

} // namespace

CliResult RunCli(const CliRun& run) {
    std::vector<std::string> args{KUZO_CLI_PATH};
    args.insert(args.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const CapturedStream out = NewCapture();
    const CapturedStream err = NewCapture();
    std::unique_ptr<PseudoTerminal> terminal;
    if (run.onTerminal) {
        terminal = std::make_unique<PseudoTerminal>(run.typed);
    }
    const int input = terminal ? terminal->Slave() : ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        if ((!run.workingDir.empty() && ::chdir(run.workingDir.c_str()) != 0) ||
            ::dup2(input, STDIN_FILENO) < 0 || ::dup2(::fileno(err.get()), STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        if (run.stdoutClosed ? ::close(STDOUT_FILENO) != 0
                             : ::dup2(::fileno(out.get()), STDOUT_FILENO) < 0) {
            ::_exit(127);
        }
        if (run.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                               static_cast<rlim_t>(run.fileSizeLimit)};
            // Ignored, so that a write past the limit fails with EFBIG instead of ending it.
            ::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (!terminal) {
        ::close(input);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start kuzo-cli");
    }
    int wstatus = 0;
    while (::waitpid(child, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for kuzo-cli");
        }
    }
    CliResult result;
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    result.out = ReadCapture(out.get());
    result.err = ReadCapture(err.get());
    return result;
}

} // namespace kuzo::test
