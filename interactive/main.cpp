// sievo: the Micro Cookbook export converter.
//
// With arguments it runs the scripted mode (scripted_mode.hpp); without any
// it is the interactive program (sievo_screens.hpp).
#include <csignal>

#include "interactive/scripted_mode.hpp"
#include "interactive/sievo_screens.hpp"
#include "shared/cli/error_reasons.hpp"
#include "shared/cli/standard_streams.hpp"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails like one to a full disk, with
  // the run-time error report, instead of the limit's signal ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
  // Noted now, and filled with /dev/null, before any file can take their place.
  StandardStreams::Secure();
  ErrorReasons::Start("sievo");
  if (argc > 1) return RunSievoScripted(argc, argv);
  return RunSievo();
}
