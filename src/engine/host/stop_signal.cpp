/*
 * Turns SIGINT and SIGTERM into a flag for the run to poll, because a signal handler may do little
 * more than set a volatile sig_atomic_t.
 */
#include "engine/host/stop_signal.h"

#include <csignal>

namespace engine {
namespace {

volatile std::sig_atomic_t pendingSignal = 0;

void RequestStop(int signal) {
  pendingSignal = signal;
}

}  // namespace

void InstallStopSignals() {
  pendingSignal = 0;
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int PendingStopSignal() {
  return pendingSignal;
}

int StopSignalExitCode(int signal) {
  // The shell's convention: SIGINT, 2, gives 130.
  return 128 + signal;
}

}  // namespace engine
