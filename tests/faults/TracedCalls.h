// The file system calls that a conversion makes, as strace shows them in a clean run of kuzo-cli:
// each with its number among the calls of its kind since the program started, as strace's
// inject= counts them (when=N). The calls that the dynamic loader and the C++ runtime make before
// main, and those of a sanitizer's runtime, are not the conversion's: the clean run is traced with
// the stack of each call, and only those made with main on the stack count.
#pragma once

#include <string>
#include <vector>

namespace kuzo::test {

// The calls on files, folders and descriptors that a conversion may make.
extern const std::vector<std::string> FileCalls;

// The leak check of a sanitizer's build stops the process's threads through ptrace, which fails
// in a process that strace already traces: the traced runs go without it.
inline constexpr char NoLeakCheck[] = "ASAN_OPTIONS=detect_leaks=0";

struct TracedCall {
    std::string call;
    int n = 0;
    std::string line; // the call as the clean run made it, shortened
};

// The conversion's calls in a clean run's trace (strace -k, one process), in their order.
std::vector<TracedCall> CallsOfMain(const std::string& trace);

// The names as strace's trace= and inject= take a set of them.
std::string CommaSeparated(const std::vector<std::string>& names);

// strace's arguments that trace a clean run with the stack of each call into `trace`.
std::vector<std::string> TraceWithStacks(const std::string& strace, const std::string& trace);
// strace's arguments that do what `inject` says (strace's inject= without the call: error=EIO,
// signal=SIGKILL) as the traced program and its children make the call; a signal is delivered as
// the call is entered, so that the call itself never runs.
std::vector<std::string> FaultAt(const std::string& strace, const TracedCall& at,
                                 const std::string& inject);

} // namespace kuzo::test
