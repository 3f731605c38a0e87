/*
 * Turns a clean run's strace output into numbered calls, and builds the strace command lines that
 * make such a trace and then strike one of its calls. The trace made with TraceWithStacks goes to
 * CallsOfMain, and a TracedCall from there goes to FaultAt. FileCalls is both the filter of the
 * trace and the list the parser accepts, so the two cannot drift apart.
 */
#include "tests/faults/TracedCalls.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace kuzo::test {

const std::vector<std::string> FileCalls = {
    "openat",     "read",      "write",     "pread64",   "pwrite64",  "newfstatat",
    "fstat",      "statx",     "lseek",     "fsync",     "fdatasync", "sync_file_range",
    "renameat2",  "renameat",  "linkat",    "unlinkat",  "flock",     "fchmod",
    "fchown",     "ftruncate", "fallocate", "fadvise64", "splice",    "copy_file_range",
    "getdents64", "fstatfs",   "statfs",    "close",     "mkdirat",   "access",
    "faccessat2", "getcwd",    "fchdir",    "pipe2",     "fcntl",     "ioctl"};

namespace {

// A frame of the stack as strace -k shows it: " > /path/kuzo-cli(function+0x12) [0x…]".
bool IsFrameOf(const std::string& frame, const std::string& function) {
    // The bracket ties the match to the start of the symbol: "main+" finds "(main+0x12)" but not
    // "(domain+0x12)", while "__asan" takes every symbol that begins so.
    return frame.find("(" + function) != std::string::npos;
}

} // namespace

std::vector<TracedCall> CallsOfMain(const std::string& trace) {
    std::vector<TracedCall> calls;
    std::map<std::string, int> counted;
    TracedCall call;
    bool ofMain = false;
    bool ofSanitizer = false;
    // A call's frames follow its line, so whether it counts is known only when the next call or
    // the end of the trace is reached.
    const auto finish = [&] {
        if (!call.call.empty() && ofMain && !ofSanitizer) {
            calls.push_back(call);
        }
        call.call.clear();
        ofMain = ofSanitizer = false;
    };
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(" > ")) {
            ofMain = ofMain || IsFrameOf(line, "main+");
            ofSanitizer = ofSanitizer || IsFrameOf(line, "__sanitizer::") ||
                          IsFrameOf(line, "__asan") || IsFrameOf(line, "__ubsan") ||
                          IsFrameOf(line, "__lsan");
            continue;
        }
        finish();
        // A call that strace cannot name (syscall_0x…) it traces whatever the filter says.
        const std::string name = line.substr(0, line.find('('));
        if (std::find(FileCalls.begin(), FileCalls.end(), name) != FileCalls.end()) {
            // Counted before the stack is known: after three openat calls of the loader, main's
            // first one has n = 4.
            call = {name, ++counted[name], line.substr(0, 100)};
        }
    }
    finish();
    return calls;
}

std::string CommaSeparated(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : ",") + name;
    }
    return joined;
}

std::vector<std::string> TraceWithStacks(const std::string& strace, const std::string& trace) {
    // Without -f, which would put a process number before the name that CallsOfMain reads at the
    // line's start.
    return {strace, "-qq",       "-k",
            "-E",   NoLeakCheck, "-o",
            trace,  "-e",        "trace=" + CommaSeparated(FileCalls)};
}

std::vector<std::string> FaultAt(const std::string& strace, const TracedCall& at,
                                 const std::string& inject) {
    // For openat with n = 4 and "error=EIO" the last argument is "inject=openat:error=EIO:when=4".
    return {strace,
            "-f",
            "-qq",
            "-E",
            NoLeakCheck,
            "-o",
            "/dev/null",
            "-e",
            "trace=" + at.call,
            "-e",
            "inject=" + at.call + ":" + inject + ":when=" + std::to_string(at.n)};
}

} // namespace kuzo::test
