#include "tests/support/terminal_modes.hpp"

#include <gtest/gtest.h>

void ExpectTerminalModesRestored(const PtySession& session) {
  ASSERT_FALSE(session.ModesText().empty()) << "no terminal modes shown:\n" << session.Output();
  for (const char* mode : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon", "opost"}) {
    EXPECT_TRUE(session.ModeSet(mode)) << mode << " not restored:\n" << session.ModesText();
  }
}
