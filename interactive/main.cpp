// sievo: the Micro Cookbook export converter.
//
// With arguments it runs the scripted mode (scripted_mode.hpp); without any
// it is the interactive program (sievo_screens.hpp).
#include "interactive/scripted_mode.hpp"
#include "interactive/sievo_screens.hpp"
#include "shared/error_reasons.hpp"

int main(int argc, char** argv) {
  ErrorReasons::Start("sievo");
  if (argc > 1) return RunSievoScripted(argc, argv);
  return RunSievo();
}
