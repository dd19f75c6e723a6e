#pragma once
// Ctrl-C and a polite kill end a run at the next frame boundary instead of mid-frame: the frame
// finishes, the trace is closed with whole lines, the summary printed, and the process exits with
// the shell's code for the signal (130 for SIGINT, 143 for SIGTERM).
namespace engine {

// Installs the handlers for SIGINT and SIGTERM and forgets any earlier request.
void InstallStopSignals();
// The signal that asked the run to stop, or 0.
int PendingStopSignal();
// The exit code for a run stopped by `signal` (128 + its number).
int StopSignalExitCode(int signal);

}  // namespace engine
