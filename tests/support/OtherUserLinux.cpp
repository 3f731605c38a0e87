/*
 * Makes a throwaway user with useradd and runs commands as that user through setpriv. Everything
 * external goes through RunCommand, which forks, collects the output and waits for the exit
 * status. The constructor does not throw for lacking root, a missing program or a failed useradd:
 * it leaves the reason in why_ and made_ false, and the destructor then removes nothing. The
 * access checks run a small shell command as the user, so the kernel itself decides.
 */
#include "tests/support/OtherUser.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kuzo::test {

namespace {

// Runs the command as this process's user and waits for it.
UserRun RunCommand(const std::vector<std::string>& command, const std::string& folder) {
    int pipe[2];
    // O_CLOEXEC keeps both pipe ends out of the new program; the copies that dup2 makes on
    // standard output and error do not inherit the flag and stay open.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe for " + command.front());
    }
    // The pointers refer to the strings in command, which outlives the call. The list is built
    // before the fork, so the child only has to use it.
    std::vector<char*> argv;
    for (const std::string& arg : command) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    // The child must leave through _exit, so that it neither returns into the test program nor
    // runs its exit handlers. Status 127 can thus mean a folder that could not be entered as well
    // as a program that was not found.
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDONLY);
        if (::chdir(folder.c_str()) != 0 || ::dup2(null, STDIN_FILENO) < 0 ||
            ::dup2(pipe[1], STDOUT_FILENO) < 0 || ::dup2(pipe[1], STDERR_FILENO) < 0) {
            ::_exit(127);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    UserRun run;
    char chunk[512];
    // Reads until every write end is closed, which is why the parent closes its own first.
    // Draining before waitpid also keeps a child with much output from blocking on a full pipe.
    for (;;) {
        const ssize_t got = ::read(pipe[0], chunk, sizeof chunk);
        if (got > 0) {
            run.said.append(chunk, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipe[0]);
    // A failed fork is reported only here, after both pipe ends are closed; with no writer left,
    // the loop above ended at once.
    if (child < 0) {
        throw std::runtime_error("cannot start " + command.front());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child killed by signal 9 gives 137, as a shell would report it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// A name of letters and digits that useradd takes, short enough for every tool: this process's
// and the count of users that it made.
std::string NewUserName() {
    // Process 1234 names its users kuzo1234u1, kuzo1234u2 and so on; the atomic count keeps names
    // distinct between threads.
    static std::atomic<int> made{0};
    return "kuzo" + std::to_string(::getpid()) + "u" + std::to_string(++made);
}

} // namespace

OtherUser::OtherUser(const std::vector<const OtherUser*>& alsoIn) {
    if (::geteuid() != 0) {
        why_ = "making a user needs root";
        return;
    }
    for (const char* program : {"useradd", "userdel", "setpriv"}) {
        // The program name arrives as $0, so the shell never parses it as code.
        if (RunCommand({"sh", "-c", "command -v \"$0\"", program}, "/").status != 0) {
            why_ = std::string(program) + " is missing (Debian packages passwd, util-linux)";
            return;
        }
    }
    name_ = NewUserName();
    std::vector<std::string> command = {"useradd",      "--no-create-home", "--home-dir",
                                        "/nonexistent", "--shell",          "/usr/sbin/nologin",
                                        "--user-group", "--no-log-init"};
    std::string groups;
    for (const OtherUser* user : alsoIn) {
        groups += (groups.empty() ? "" : ",") + user->Name();
    }
    if (!groups.empty()) {
        command.insert(command.end(), {"--groups", groups});
    }
    command.push_back(name_);
    const UserRun added = RunCommand(command, "/");
    // getpwnam returns storage that a later call may overwrite, so the ids are copied out at once.
    const passwd* entry = added.status == 0 ? ::getpwnam(name_.c_str()) : nullptr;
    if (entry == nullptr) {
        why_ = "useradd failed: " + added.said;
        return;
    }
    uid_ = entry->pw_uid;
    gid_ = entry->pw_gid;
    made_ = true;
}

OtherUser::~OtherUser() {
    if (made_) {
        RunCommand({"userdel", name_}, "/");
    }
}

UserRun OtherUser::Run(const std::vector<std::string>& command, const std::string& folder) const {
    // --init-groups loads the user's supplementary groups, which is how membership through alsoIn
    // takes effect. The "--" stops setpriv from taking the command's own options.
    std::vector<std::string> asUser = {"setpriv", "--reuid=" + std::to_string(uid_),
                                       "--regid=" + std::to_string(gid_), "--init-groups", "--"};
    asUser.insert(asUser.end(), command.begin(), command.end());
    return RunCommand(asUser, folder);
}

bool OtherUser::CanRead(const std::string& path) const {
    // Opens the file and reads nothing; the redirection alone decides the status.
    return Run({"sh", "-c", ": < \"$0\"", path}).status == 0;
}

bool OtherUser::CanAppend(const std::string& path) const {
    // Never makes a file that is not there.
    return Run({"sh", "-c", "[ -f \"$0\" ] && : >> \"$0\"", path}).status == 0;
}

void OtherUser::Own(const std::string& path, mode_t mode) const {
    if (::chown(path.c_str(), uid_, gid_) != 0 || ::chmod(path.c_str(), mode) != 0) {
        throw std::runtime_error("cannot give " + path + " to " + name_ + ": " +
                                 std::strerror(errno));
    }
}

} // namespace kuzo::test
