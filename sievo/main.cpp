// sievo: the Micro Cookbook export converter.
//
// With arguments it runs the scripted mode (scripted_mode.hpp); without any
// it is the interactive program (sievo_screens.hpp).
#include "shared/cli/program_start.hpp"
#include "sievo/scripted_mode.hpp"
#include "sievo/sievo_screens.hpp"

int main(int argc, char** argv) {
  // A filter's reader that leaves early (sievo EXPORT - | head) ends it
  // quietly, as it ends other filters; Ctrl-C is the terminal end's to
  // answer on the screens, and ends the scripted mode as it ends any
  // command, once the import file is back as it was.
  constexpr ProgramStart kSievo = {"sievo", /*broken_pipe_fails_writes=*/false};
  StartProgram(kSievo);
  if (argc > 1) return RunSievoScripted(argc, argv);
  return RunSievo();
}
