// The check that a program gave the terminal its modes back: after a
// PtySession started with StartThenShowModes, every mode of a cooked
// terminal that raw mode turns off is set again (as stty shows them), and
// the modes tcgetattr gives after the program are those the terminal had
// before it.
#ifndef LADLE_TESTS_SUPPORT_TERMINAL_MODES_HPP
#define LADLE_TESTS_SUPPORT_TERMINAL_MODES_HPP

#include "tests/support/pty_session.hpp"

// Fails the test (naming each mode left off) unless stty listed the modes
// after the program and every one of them is set.
void ExpectTerminalModesRestored(const PtySession& session);

// Fails the test unless tcgetattr gives the same modes after the program as
// before it (any PtySession, after WaitForExit).
void ExpectModesAsBefore(const PtySession& session);

#endif  // LADLE_TESTS_SUPPORT_TERMINAL_MODES_HPP
