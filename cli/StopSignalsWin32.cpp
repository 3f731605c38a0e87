#include "cli/StopSignals.h"

#include <atomic>
#include <windows.h>

namespace kuzo::cli {

namespace {

// The numbers of the signals that stand for the console's events on Linux (SIGINT, SIGHUP) and in
// the C runtime of Windows (SIGBREAK), so that the exit code is 128 plus the same number.
constexpr int CtrlCSignal = 2;
constexpr int CtrlBreakSignal = 21;
constexpr int CloseSignal = 1;

std::atomic<int> arrived{0};

void Note(int signal) {
    int none = 0;
    arrived.compare_exchange_strong(none, signal);
}

// Runs on a thread of its own that the system starts for each event.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        Note(CtrlCSignal);
        return TRUE;
    case CTRL_BREAK_EVENT:
        Note(CtrlBreakSignal);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        Note(CloseSignal);
        // The system ends the process as soon as this returns, and some seconds later at the
        // latest: waiting here gives the conversion that time to discard its unfinished output,
        // and the process ends when its main returns.
        ::Sleep(INFINITE);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// A closed pipe or file on standard output fails the write itself on Windows; there is no signal
// to ignore.
void CatchStopSignals() {
    ::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int StopSignal() noexcept {
    return arrived.load();
}

} // namespace kuzo::cli
