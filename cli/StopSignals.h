// The ways a terminal stops a program (Ctrl-C, a closed terminal, a kill), turned into a stop of
// the running conversion, so that its unfinished output is discarded and every file stays as it
// was.
#pragma once

namespace kuzo::cli {

// Installs the handlers of SIGINT, SIGTERM and SIGHUP (on Windows: the console's Ctrl-C, Ctrl-Break
// and close events), and makes a closed standard output an error of the write instead of an end of
// the program (SIGPIPE is ignored).
void CatchStopSignals();

// The number of the first stop signal that arrived, 0 while none did.
int StopSignal() noexcept;

} // namespace kuzo::cli
