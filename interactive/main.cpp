// sievo: the Micro Cookbook export converter.
//
// With arguments it runs the scripted mode (scripted_mode.hpp); without any
// it is the interactive program.
#include "interactive/scripted_mode.hpp"

namespace {

// The interactive program, started when sievo gets no arguments.  Until its
// screens exist it shows the usage text and fails.
// INTERACTIVE PROGRAM: replace the body with `return RunInteractive();`
// (declared in interactive/sievo_screens.hpp) once the screens are written.
int StartInteractive() {
  ScriptedMode::ShowUsageOnError();
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) return ScriptedMode::Run(argc, argv);
  return StartInteractive();
}
