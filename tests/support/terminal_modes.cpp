/*
 * Turns the modes a PtySession recorded into test failures, from the stty text for named modes and
 * from the termios structures for an exact comparison.
 */
#include "tests/support/terminal_modes.hpp"

#include <gtest/gtest.h>

void ExpectTerminalModesRestored(const PtySession& session) {
  // Without this stop, an empty listing would report every mode as not restored. It leaves only
  // this function; the calling test runs on.
  ASSERT_FALSE(session.ModesText().empty()) << "no terminal modes shown:\n" << session.Output();
  for (const char* mode : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon", "opost"}) {
    EXPECT_TRUE(session.ModeSet(mode)) << mode << " not restored:\n" << session.ModesText();
  }
  ExpectModesAsBefore(session);
}

void ExpectModesAsBefore(const PtySession& session) {
  termios after{};
  ASSERT_TRUE(session.ModesAfter(after)) << "the modes after the program are not known";
  const termios& before = session.ModesBefore();
  EXPECT_EQ(after.c_iflag, before.c_iflag) << "input modes";
  EXPECT_EQ(after.c_oflag, before.c_oflag) << "output modes";
  EXPECT_EQ(after.c_cflag, before.c_cflag) << "control modes";
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "local modes";
  // Raw mode commonly changes VMIN and VTIME, which are kept in this array and not in the flags.
  for (int i = 0; i < NCCS; ++i) {
    EXPECT_EQ(after.c_cc[i], before.c_cc[i]) << "control character " << i;
  }
}
