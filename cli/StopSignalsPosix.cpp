#include "cli/StopSignals.h"

#include <atomic>
#include <csignal>

namespace kuzo::cli {

namespace {

std::atomic<int> arrived{0};

void Note(int signal) {
    int none = 0;
    arrived.compare_exchange_strong(none, signal);
}

} // namespace

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = Note;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting for a line on the terminal returns at once.
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    ::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() noexcept {
    return arrived.load();
}

} // namespace kuzo::cli
