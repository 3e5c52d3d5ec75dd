#include "shared/cli/program_start.hpp"

#include <signal.h>
#include <unistd.h>

#include "shared/cli/error_reasons.hpp"
#include "shared/cli/standard_streams.hpp"
#include "shared/files/ending_signals.hpp"

namespace {

void SetDisposition(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

void StartProgram(const ProgramStart& program) {
  SetDisposition(SIGXFSZ, SIG_IGN);
  InstallEndingSignals(program.broken_pipe_fails_writes);
  // Noted now, and filled with /dev/null, before any file can take their place.
  StandardStreams::Secure();
  ErrorReasons::Start(program.name);
}
