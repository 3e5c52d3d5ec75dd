#include "shared/cli/program_start.hpp"

#include <signal.h>
#include <unistd.h>

#include "shared/cli/error_reasons.hpp"
#include "shared/cli/standard_streams.hpp"
#include "shared/ending_signals.hpp"
#include "shared/output_file.hpp"

namespace {

// An ending signal: the import file as it was, then the end by the signal.
void OnEndingSignal(int sig) {
  AbandonOutputFile();
  EndBySignal(sig);
}

void SetDisposition(int sig, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// Every ending signal that was not ignored at the start, one at a time.  One
// call a signal (a program starts often: a loop over many small files): the
// handler goes in, and where it replaced SIG_IGN it is taken out again, with
// the signals held meanwhile, so that an ignored one that comes then is
// still dropped.
void TakeEndingSignals() {
  struct sigaction action = {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  ForEachEndingSignal([&action](int sig) { sigaddset(&action.sa_mask, sig); });
  sigset_t before_mask;
  sigprocmask(SIG_BLOCK, &action.sa_mask, &before_mask);
  ForEachEndingSignal([&action](int sig) {
    struct sigaction before = {};
    if (sigaction(sig, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
      sigaction(sig, &before, nullptr);
    }
  });
  sigprocmask(SIG_SETMASK, &before_mask, nullptr);
}

}  // namespace

void StartProgram(const ProgramStart& program) {
  SetDisposition(SIGXFSZ, SIG_IGN);
  TakeEndingSignals();
  if (program.broken_pipe_fails_writes) SetDisposition(SIGPIPE, SIG_IGN);
  // Noted now, and filled with /dev/null, before any file can take their place.
  StandardStreams::Secure();
  ErrorReasons::Start(program.name);
}
