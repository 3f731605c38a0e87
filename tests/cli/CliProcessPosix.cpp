/*
 * Starts the program with fork and exec, wires its standard streams as the run asks, and gathers
 * its output and exit status. RunCli captures into temporary files or through a pseudo-terminal
 * and returns once the child has ended. RunningCli reads a pipe while the child runs and sends the
 * errors to a named file; Finish collects the child, and the destructor kills and collects one
 * that is left. A failed exec shows as status 127.
 */
#include "tests/cli/CliProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace kuzo::test {

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed tmpfile never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CapturedStream = std::unique_ptr<std::FILE, FileCloser>;

// A file, unlike a pipe, takes output while nobody reads it, so the parent can wait for the child
// first and read afterwards. It has no name to clean up and is gone once closed.
CapturedStream NewCapture() {
    CapturedStream file(std::tmpfile());
    if (!file) {
        throw std::runtime_error("cannot create a file for the output");
    }
    return file;
}

std::string ReadCapture(std::FILE* file) {
    // The child writes through a copy of this descriptor and shares its offset, which therefore
    // stands at the end of the output.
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
    // The text is written before any child exists and waits in the terminal's input queue.
    // O_NOCTTY keeps the terminal from becoming the test's controlling one.
    explicit PseudoTerminal(const std::string& typed) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
            throw std::runtime_error("cannot open a pseudo-terminal");
        }
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        // Close-on-exec leaves the program just the copies that dup2 makes on its standard
        // streams; a stray copy of the slave would delay the end that ReadUntilClosed waits for.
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
    int Master() const { return master_; }
    // No line discipline: the bytes written to it arrive at the master as they are.
    void MakeRaw() const {
        // With the usual output processing, "\n" would arrive as "\r\n".
        termios raw{};
        if (::tcgetattr(slave_, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(slave_, TCSANOW, &raw);
        }
    }
    // Everything that the terminal shows until the last program that writes to it closes it.
    std::string ReadUntilClosed() const {
        std::string text;
        char chunk[4096];
        for (;;) {
            const ssize_t got = ::read(master_, chunk, sizeof chunk);
            if (got > 0) {
                text.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                return text; // EIO: no program has the terminal open any more
            }
        }
    }
    void CloseSlave() {
        ::close(slave_);
        // The destructor closes slave_ again; with -1 that call fails harmlessly instead of
        // closing a descriptor that has since been given the same number.
        slave_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;
};

// A started kuzo-cli, and the terminal that it reads, which must live as long as it runs.
struct Child {
    pid_t pid = -1;
    // Null when the input is /dev/null.
    std::unique_ptr<PseudoTerminal> terminal;
};

// Starts kuzo-cli with the given descriptors as its standard output and error (-1: closed).
Child Spawn(const CliRun& run, int out, int err) {
    // With `under` as {"strace", "-f"} the command becomes strace -f, the path of kuzo-cli, then
    // the run's own arguments. All of it is built before the fork, because the child may not
    // allocate memory.
    std::vector<std::string> args = run.under;
    args.push_back(CliProgramPath());
    args.insert(args.end(), run.args.begin(), run.args.end());
    std::vector<char*> argv;
    // argv points into these strings, so args must stay unchanged until exec.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    std::unique_ptr<PseudoTerminal> terminal;
    if (run.onTerminal) {
        terminal = std::make_unique<PseudoTerminal>(run.typed);
    }
    const int input = terminal ? terminal->Slave() : ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    const pid_t child = ::fork();
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        if ((!run.workingDir.empty() && ::chdir(run.workingDir.c_str()) != 0) ||
            ::dup2(input, STDIN_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        // A closed output needs a real close: the child would otherwise inherit the test's own
        // standard output.
        if (out < 0 ? ::close(STDOUT_FILENO) != 0 : ::dup2(out, STDOUT_FILENO) < 0) {
            ::_exit(127);
        }
        // Zero is a limit too. It applies to each file that the child writes, the captured output
        // included.
        if (run.fileSizeLimit >= 0) {
            const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit),
                               static_cast<rlim_t>(run.fileSizeLimit)};
            // SIGXFSZ keeps its default, which ends a program: kuzo-cli must ignore it itself.
            ::signal(SIGXFSZ, SIG_DFL);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // The child holds its own copy of /dev/null; a terminal stays open in the returned Child.
    if (!terminal) {
        ::close(input);
    }
    if (child < 0) {
        throw std::runtime_error("cannot start kuzo-cli");
    }
    return {child, std::move(terminal)};
}

// The exit status, or 128 plus the number of the signal that ended it, as a shell reports it.
int WaitFor(pid_t child) {
    int wstatus = 0;
    while (::waitpid(child, &wstatus, 0) < 0) {
        if (errno != EINTR) {
            throw std::runtime_error("cannot wait for kuzo-cli");
        }
    }
    // Without WUNTRACED, waitpid reports only a child that has ended, so one that did not exit was
    // ended by a signal: SIGKILL, number 9, gives 137.
    return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

} // namespace

std::string CliProgramPath() {
    return KUZO_CLI_PATH;
}

CliResult RunCli(const CliRun& run) {
    const CapturedStream out = NewCapture();
    const CapturedStream err = NewCapture();
    // This case goes first, so stdoutClosed and stdoutBroken have no effect together with it.
    if (run.outputOnTerminal) {
        PseudoTerminal shown("");
        shown.MakeRaw();
        const Child child = Spawn(run, shown.Slave(), ::fileno(err.get()));
        // The parent's copy must go, or the read below would never see the terminal closed.
        shown.CloseSlave();
        CliResult result;
        // Read before waiting: a terminal buffers little, and a child blocked on a full one would
        // not end.
        result.out = shown.ReadUntilClosed();
        result.status = WaitFor(child.pid);
        result.err = ReadCapture(err.get());
        return result;
    }
    int broken[2] = {-1, -1};
    // The reading end is closed before the child starts, so even its first write meets a broken
    // pipe.
    if (run.stdoutBroken && (::pipe2(broken, O_CLOEXEC) != 0 || ::close(broken[0]) != 0)) {
        throw std::runtime_error("cannot make a broken pipe");
    }
    // When both are set, stdoutClosed wins over stdoutBroken.
    const int outFd = run.stdoutClosed ? -1 : run.stdoutBroken ? broken[1] : ::fileno(out.get());
    const Child child = Spawn(run, outFd, ::fileno(err.get()));
    if (run.stdoutBroken) {
        ::close(broken[1]);
    }
    CliResult result;
    // The captures are complete only after the child has ended, so they are read after this.
    result.status = WaitFor(child.pid);
    result.out = ReadCapture(out.get());
    result.err = ReadCapture(err.get());
    return result;
}

RunningCli::RunningCli(const CliRun& run) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for the output");
    }
    // mkstemp fills in the X's in place, hence a writable array. The file needs a name because
    // Finish opens it again by path.
    char errPath[] = "/tmp/kuzo-cli-err-XXXXXX";
    const int err = ::mkstemp(errPath);
    if (err < 0) {
        throw std::runtime_error("cannot create a file for the errors");
    }
    errPath_ = errPath;
    // Only the pid is kept: a terminal in the returned Child would be closed at the end of this
    // statement.
    child_ = Spawn(run, pipeEnds[1], err).pid;
    ::close(pipeEnds[1]);
    ::close(err);
    // The writing end was closed above so that the pipe ends when the child's copies are closed.
    out_ = pipeEnds[0];
}

RunningCli::~RunningCli() {
    // After Finish child_ is -1, and kill with -1 would signal every process that the test may
    // signal.
    if (child_ > 0) {
        ::kill(static_cast<pid_t>(child_), SIGKILL);
        // A killed child stays a zombie until it is waited for.
        WaitFor(static_cast<pid_t>(child_));
    }
    if (out_ >= 0) {
        ::close(static_cast<int>(out_));
    }
    ::unlink(errPath_.c_str());
}

// Adds one chunk of up to 4096 bytes to outText_. False stands for the end of the output, for an
// error and for a minute of silence alike.
bool RunningCli::ReadMore() {
    pollfd ready{static_cast<int>(out_), POLLIN, 0};
    if (::poll(&ready, 1, 60'000) <= 0) {
        return false;
    }
    char chunk[4096];
    const ssize_t got = ::read(static_cast<int>(out_), chunk, sizeof chunk);
    if (got <= 0) {
        return false;
    }
    outText_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

void RunningCli::Signal(int signal) {
    ::kill(static_cast<pid_t>(child_), signal);
}

// The child still has to be collected by Finish or the destructor; Finish reports 137 if this is
// what ended it.
void RunningCli::Kill() {
    Signal(SIGKILL);
}

CliResult RunningCli::Finish() {
    // The pipe is emptied before the wait, since a child blocked on a full pipe would not end.
    while (ReadMore()) {
    }
    CliResult result;
    result.status = WaitFor(static_cast<pid_t>(child_));
    // The pid is free for another process once waited for, so the destructor must not kill it.
    child_ = -1;
    result.out = outText_;
    std::FILE* err = std::fopen(errPath_.c_str(), "rb");
    // If the file cannot be opened, err stays empty and the status and output are still returned.
    if (err != nullptr) {
        result.err = ReadCapture(err);
        std::fclose(err);
    }
    return result;
}

} // namespace kuzo::test
