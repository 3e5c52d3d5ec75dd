// The terminal end on a real pseudo-terminal, through the console_demo
// program: raw mode while it runs and restored after it, the screen drawn as
// ANSI with code page 437 glyphs, keys decoded, and every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "tests/support/pty_session.hpp"
#include "tests/support/terminal_modes.hpp"

namespace {

const std::string kDemo = CONSOLE_DEMO_BIN;

// The process id the demo shows on row 4 ("pid 1234").
pid_t DemoPid(const PtySession& session) {
  std::string row = session.Screen().TrimmedRow(4);
  return row.rfind("pid ", 0) == 0 ? static_cast<pid_t>(std::atoi(row.c_str() + 4)) : -1;
}

TEST(TerminalEnd, DrawsAnsiReadsRawKeysAndRestoresTheModesAtExit) {
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kDemo, {}, "/tmp"));
  ASSERT_TRUE(session.WaitForText("ready")) << session.Screen().Dump();
  const AnsiGrid& screen = session.Screen();
  EXPECT_EQ(screen.TrimmedRow(2), "  \u263A console demo \u2554\u2550\u2557");
  EXPECT_EQ(screen.Cell(3, 2).foreground, 14);
  EXPECT_EQ(screen.Cell(3, 2).background, 1);
  EXPECT_EQ(screen.Cell(10, 6).background, 1);  // the cleared screen's blue...
  EXPECT_EQ(screen.Cell(1, 6).background, -1);  // ...and "ready" in the terminal's own colours
  EXPECT_EQ(screen.Cell(1, 6).foreground, -1);
  EXPECT_EQ(screen.RowText(24).substr(69, 6), "corner");
  EXPECT_TRUE(session.WaitForCursor(6, 6)) << "the frame's last move, maybe in a later piece";

  // Keys arrive one by one without Enter and without echo.
  session.Send("x");
  ASSERT_TRUE(session.WaitForText("keys: 120")) << screen.Dump();
  session.Send("\x1B[D");
  ASSERT_TRUE(session.WaitForText("keys: 120 0 75"));
  session.Send("\x1B");  // a lone Esc, known by the silence after it
  ASSERT_TRUE(session.WaitForText("keys: 120 0 75 27"));
  session.Send("\x03\x7F\r");  // Ctrl-C with break checking off, Backspace, Enter
  ASSERT_TRUE(session.WaitForText("keys: 120 0 75 27 3 8 13")) << screen.Dump();
  session.Send("b");
  ASSERT_TRUE(session.WaitForText("13 98"));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);

  EXPECT_GE(screen.Bells(), 1);
  EXPECT_TRUE(screen.UnknownSequences().empty()) << screen.UnknownSequences()[0];
  ExpectTerminalModesRestored(session);
}

TEST(TerminalEnd, LastScreenIsDrawnOnTheAlternateScreenAndTheUsersScreenComesBack) {
  // The user's screen before the program: a line and the cursor below it.
  PtySession session;
  ASSERT_TRUE(session.StartShell("echo before; '" + kDemo + "'", "/tmp"));
  ASSERT_TRUE(session.WaitForText("ready"));
  EXPECT_TRUE(session.Screen().OnAlternateScreen());
  EXPECT_FALSE(session.Screen().Contains("before"));
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);
  // The last screen was drawn whole before the alternate screen was left,
  // and the cursor left below its text ("corner" on row 24: the demo's own
  // cursor stands on row 11), for a terminal that has no alternate screen.
  const AnsiGrid& last = session.Screen().AlternateScreenAsLeft();
  EXPECT_EQ(last.TrimmedRow(2), "  \u263A console demo \u2554\u2550\u2557");
  EXPECT_EQ(last.RowText(24).substr(69, 6), "corner");
  EXPECT_EQ(last.CursorColumn(), 1);
  EXPECT_EQ(last.CursorRow(), 25);
  // The user's screen is back as it was, the cursor where it stood.
  const AnsiGrid& screen = session.Screen();
  EXPECT_FALSE(screen.OnAlternateScreen());
  EXPECT_EQ(screen.AlternateScreenEntries(), 1);
  EXPECT_EQ(screen.AlternateScreenExits(), 1);
  EXPECT_EQ(screen.TrimmedRow(1), "before");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(screen.TrimmedRow(row), "") << row;
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(TerminalEnd, CtrlCWithBreakCheckingOnEndsWithExitCode255) {
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kDemo, {"break-on"}, "/tmp"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.Send("\x03");
  EXPECT_EQ(session.WaitForExit(), 255);
  ExpectTerminalModesRestored(session);
}

TEST(TerminalEnd, TerminationSignalRestoresTheModesAndEndsByTheSignal) {
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kDemo, {}, "/tmp"));
  ASSERT_TRUE(session.WaitForText("ready"));
  pid_t demo = DemoPid(session);
  ASSERT_GT(demo, 0) << session.Screen().Dump();
  ASSERT_EQ(::kill(demo, SIGTERM), 0);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  ExpectTerminalModesRestored(session);
}

TEST(TerminalEnd, ScreenOutputThatClosesRestoresTheModes) {
  // The screen goes into a pipe whose reader stops after one byte; the next
  // frame then finds the pipe closed.
  PtySession session;
  ASSERT_TRUE(session.StartShell(
      "'" + kDemo + "' | head -c 1 >/dev/null; echo; echo '" + "==TERMINAL MODES==" + "'; stty -a",
      "/tmp"));
  for (int i = 0; i < 50 && session.ModesText().empty(); ++i) {
    session.Send("x");
    session.WaitForQuiet(100, 200);
  }
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalModesRestored(session);
}

TEST(TerminalEnd, RunTimeErrorReportComesAfterTheModesAreRestored) {
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kDemo, {"error"}, "/tmp"));
  ASSERT_TRUE(session.WaitForText("ready"));
  session.Send("e");
  EXPECT_EQ(session.WaitForExit(), 101);
  std::size_t report = session.Output().find("Runtime error 101 at 0020:0000.");
  EXPECT_NE(report, std::string::npos);
  EXPECT_LT(session.Output().find("keys: 101"), report);  // the last screen was drawn first
  ExpectTerminalModesRestored(session);
}

TEST(TerminalEnd, SmallTerminalShowsTheNoticeAndDropsTheKeysTypedMeanwhile) {
  PtySession session;
  ASSERT_TRUE(session.Start(kDemo, {}, "/tmp", 40, 10));
  ASSERT_TRUE(session.WaitForText("DEMO needs a window of at least 80x24"))
      << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains("press Esc to quit."));
  EXPECT_FALSE(session.Screen().Contains("ready"));
  EXPECT_TRUE(session.Screen().UnknownSequences().empty());
  session.Send("xy\x1B[A");
  session.WaitForQuiet();
  EXPECT_FALSE(session.Screen().Contains("keys"));  // not acted on
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("ready")) << session.Screen().Dump();
  session.WaitForQuiet();
  EXPECT_FALSE(session.Screen().Contains("keys"));  // ...and never replayed
  EXPECT_EQ(session.Screen().TrimmedRow(2), "  \u263A console demo \u2554\u2550\u2557");
  EXPECT_TRUE(session.Screen().Contains("corner"));
  EXPECT_FALSE(session.Screen().Contains("needs a window"));
  session.Send("z");
  ASSERT_TRUE(session.WaitForText("keys: 122")) << session.Screen().Dump();
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalEnd, EscAtTheSmallWindowNoticeEndsWithExitCodeOneAndTheModesBack) {
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kDemo, {}, "/tmp", 60, 12));
  ASSERT_TRUE(session.WaitForText("press Esc to quit.")) << session.Screen().Dump();
  session.Send("a");
  session.WaitForQuiet();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
  ExpectModesAsBefore(session);
}

TEST(TerminalEnd, TwentyFourRowsShowTheScreenFromItsSecondRow) {
  PtySession session;
  ASSERT_TRUE(session.Start(kDemo, {}, "/tmp", 80, 24));
  ASSERT_TRUE(session.WaitForText("ready")) << session.Screen().Dump();
  EXPECT_FALSE(session.Screen().Contains("needs a window"));
  EXPECT_EQ(session.Screen().TrimmedRow(1), "  \u263A console demo \u2554\u2550\u2557");
  EXPECT_EQ(session.Screen().TrimmedRow(5), "ready");
  EXPECT_EQ(session.Screen().TrimmedRow(23), std::string(69, ' ') + "corner");
  EXPECT_TRUE(session.WaitForCursor(6, 5));  // after "ready" on screen row 6
  session.Send("q");
  EXPECT_EQ(session.WaitForExit(), 0);
  // "corner" on screen row 24 is the terminal's row 23: the cursor left below.
  EXPECT_EQ(session.Screen().AlternateScreenAsLeft().CursorColumn(), 1);
  EXPECT_EQ(session.Screen().AlternateScreenAsLeft().CursorRow(), 24);
}

TEST(TerminalEnd, KeysFromAPipeAreDecodedAndItsEndReadsAsEsc) {
  PtySession session;
  ASSERT_TRUE(session.StartShell("printf 'a\\033[D\\033\\r\\033' | '" + kDemo + "'", "/tmp"));
  // ESC and Enter is Alt+Enter, a key without a PC code, never Esc; the ESC
  // at the end of the input is Esc, and the closed input then gives Esc for
  // ever (the demo stops at the second one).
  EXPECT_EQ(session.WaitForExit(), 0);
  const AnsiGrid& last = session.Screen().AlternateScreenAsLeft();
  EXPECT_TRUE(last.Contains("keys: 97 0 75 0 255 27 27")) << last.Dump();
}

}  // namespace
