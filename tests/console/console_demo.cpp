// A tiny program on the console's terminal end, for the pseudo-terminal
// tests: it draws a few cells, then shows the key codes it reads.
//
//   console_demo            break checking off (Ctrl-C reads as 3)
//   console_demo break-on   break checking left on
//   console_demo error      the key "e" ends with run-time error 101
//
// Row 2 holds a smiling face (byte 1) and box corners in yellow on blue, row
// 4 the process id, row 6 "ready", and column 70 of row 24 "corner".  Every
// key code read is added to row 5 ("keys: 97 0 75").  "b" beeps.  "q", or
// two Esc in a row (as at the end of a piped input), ends the program with
// exit code 0, the cursor on row 11.
#include <unistd.h>

#include <cstring>
#include <string>

#include "shared/console/console.hpp"
#include "shared/console/terminal.hpp"
#include "shared/files/ending_signals.hpp"
#include "shared/files/run_error.hpp"

int main(int argc, char** argv) {
  bool break_on = argc > 1 && std::strcmp(argv[1], "break-on") == 0;
  bool error_mode = argc > 1 && std::strcmp(argv[1], "error") == 0;

  InstallEndingSignals(/*own_broken_pipe_fails=*/false);  // as the programs' start does
  Terminal::Start("DEMO");
  if (!break_on) Console::SetBreakCheck(false);
  unsigned char saved = Console::GetAttribute();
  Console::SetForeground(14);
  Console::SetBackground(1);
  Console::ClearScreen();
  Console::MoveCursor(3, 2);
  Console::WriteText("\x01 console demo \xC9\xCD\xBB");
  Console::MoveCursor(1, 4);
  Console::WriteText("pid " + std::to_string(::getpid()));
  Console::MoveCursor(70, 24);
  Console::WriteText("corner");
  Console::SetAttribute(saved);
  Console::MoveCursor(1, 6);
  Console::WriteText("ready");

  std::string keys = "keys:";
  int previous = -1;
  for (;;) {
    int code = Console::ReadKeyCode();
    keys += " " + std::to_string(code);
    Console::MoveCursor(1, 5);
    Console::ClearToLineEnd();
    Console::WriteText(keys.size() > 79 ? keys.substr(keys.size() - 79) : keys);
    if (code == 'q' || (code == 27 && previous == 27)) break;
    if (code == 'b') {
      Console::ToneOn(800);
      Console::Pause(50);
      Console::ToneOff();
    }
    if (code == 'e' && error_mode) ReportRunError(101, ErrorPlace::kInteractiveMain);
    previous = code;
  }
  Console::MoveCursor(1, 11);
  return 0;
}
