// The way out: the few undo steps every ending of a run takes, whatever
// ends it (the normal end, an exit from a prompt, the run-time error report,
// an ending or a crash signal, Esc).
//
// One small list.  A module that leaves something to undo adds its step
// itself (the output file: its temporary removed or the file added to cut
// back; the terminal end: the terminal's modes and screen given back), and
// every ending runs the list, the step added last first (the import file is
// put back before the terminal is).  A step is called with how the program
// ends, and does nothing when it has nothing to undo, so it may run twice.
// From a signal handler a step calls only async-signal-safe functions.
#ifndef LADLE_SHARED_FILES_WAY_OUT_HPP
#define LADLE_SHARED_FILES_WAY_OUT_HPP

enum class WayOutFrom {
  kProgram,        // the normal end, an exit from a prompt: the program's own flow
  kRunError,       // the run-time error report, from the program's own flow
  kSignalHandler,  // an ending or a crash signal, inside its handler
};

// Adds `step` to the list (once: adding it again changes nothing).  The
// first step added also registers the list to run at exit().
void AddWayOutStep(void (*step)(WayOutFrom from));

// Runs every step, the one added last first.  Safe in a signal handler.
void TakeWayOut(WayOutFrom from);

#endif  // LADLE_SHARED_FILES_WAY_OUT_HPP
