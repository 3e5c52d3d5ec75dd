// sievo on a real pseudo-terminal meeting what a terminal's user meets:
// signals nobody types, a stop and a continue from a job-control shell, a
// window smaller than 80x25, a locale that is not UTF-8, and the shell's
// next line after the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/sievo/screen_texts.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/terminal_modes.hpp"
#include "tests/support/test_files.hpp"

namespace {

using SievoScreen::kExpected;
using SievoScreen::kExportPrompt;
using SievoScreen::kImportPrompt;
using SievoScreen::kPressAnyKey;
using SievoScreen::kSample;
using SievoScreen::kSievo;
using SievoScreen::kTitle;

constexpr const char* kModesMarker = "==TERMINAL MODES==";
constexpr const char* kStoppedEnd = "==MODES WHILE STOPPED SHOWN==";

// From the instruction screen to the export prompt; a key sent before
// sievo waits for one is dropped as typed ahead, so it is sent again.
testing::AssertionResult GoToExportPrompt(PtySession& session) {
  if (session.WaitForText(kPressAnyKey)) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      session.Send(" ");
      if (session.WaitForText(kExportPrompt, 1500)) return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure() << "no export prompt:\n" << session.Screen().Dump();
}

// A FIFO as WORKFILE.TXT in `folder`, held open by the test at both ends
// (so sievo never sees its end before the test closes it): the descriptor
// to write the export into.
int MakeExportFifo(const std::string& folder) {
  const std::string path = folder + "/WORKFILE.TXT";
  if (::mkfifo(path.c_str(), 0644) != 0) return -1;
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

// From the instruction screen through both prompts (the default names),
// then `records` into the export FIFO `pipe`, until `shown` stands on the
// screen: sievo converts and waits for more of the export.
testing::AssertionResult ConvertFromFifo(PtySession& session, int pipe, const std::string& records,
                                         const std::string& shown) {
  testing::AssertionResult at_prompt = GoToExportPrompt(session);
  if (!at_prompt) return at_prompt;
  session.Send("\r");
  if (!session.WaitForText("Import File to be Created")) {
    return testing::AssertionFailure() << "no import prompt:\n" << session.Screen().Dump();
  }
  session.Send("\r");
  if (::write(pipe, records.data(), records.size()) != static_cast<ssize_t>(records.size())) {
    return testing::AssertionFailure() << "the export FIFO took not all of the records";
  }
  if (!session.WaitForText(shown)) {
    return testing::AssertionFailure() << "no \"" << shown << "\":\n" << session.Screen().Dump();
  }
  return testing::AssertionSuccess();
}

// How a test starts sievo: alone, under a shell that shows the terminal's
// modes after it, or as a job of a job-control shell (PtySession).
enum class Start { kAlone, kThenShowModes, kAsJob };

class SievoTerminal : public InWorkFolder<testing::Test> {
 protected:
  SievoTerminal() : InWorkFolder("sievo_terminal") {}

  void PutSample() { Put("WORKFILE.TXT", ReadFile(kSample)); }

  // sievo started `how` in the work folder, on a terminal of `columns` x `rows`.
  bool StartSievo(PtySession& session, Start how, int columns = 80, int rows = 25) {
    switch (how) {
      case Start::kAlone:
        return session.Start(kSievo, {}, folder_.Path(), columns, rows);
      case Start::kThenShowModes:
        return session.StartThenShowModes(kSievo, {}, folder_.Path(), columns, rows);
      case Start::kAsJob:
        return session.StartAsJob(kSievo, {}, folder_.Path(), columns, rows);
    }
    return false;
  }

  // The sample as the export, sievo started `how` and taken to the export
  // prompt.
  testing::AssertionResult StartAtExportPrompt(PtySession& session, Start how) {
    PutSample();
    if (!StartSievo(session, how)) return testing::AssertionFailure() << "sievo did not start";
    return GoToExportPrompt(session);
  }

  // The same under the shell `script`, which runs sievo.
  testing::AssertionResult StartShellAtExportPrompt(PtySession& session,
                                                    const std::string& script) {
    PutSample();
    if (!session.StartShell(script, folder_.Path())) {
      return testing::AssertionFailure() << "the shell did not start";
    }
    return GoToExportPrompt(session);
  }
};

struct EndingSignal {
  int number;
  const char* name;
};

class SievoEndingSignal : public SievoTerminal, public testing::WithParamInterface<EndingSignal> {};

TEST_P(SievoEndingSignal, RestoresTheModesLeavesTheCursorBelowAndEndsByTheSignal) {
  PtySession session;
  ASSERT_TRUE(StartAtExportPrompt(session, Start::kAlone));
  session.WaitForQuiet();
  ASSERT_EQ(::kill(session.Pid(), GetParam().number), 0);
  EXPECT_EQ(session.WaitForExit(), 128 + GetParam().number);
  ExpectModesAsBefore(session);
  // The prompt and its hint stand on rows 15 and 16: the cursor was left at
  // column 1 of row 17, not inside the field, before the user's own screen
  // came back as it was, with nothing written on it.
  const AnsiGrid& last = session.Screen().AlternateScreenAsLeft();
  EXPECT_EQ(last.CursorColumn(), 1);
  EXPECT_EQ(last.CursorRow(), 17);
  EXPECT_FALSE(session.Screen().OnAlternateScreen());
  EXPECT_EQ(session.Screen().CursorColumn(), 1);
  EXPECT_EQ(session.Screen().CursorRow(), 1);
  EXPECT_EQ(session.Screen().Dump().find_first_not_of('\n'), std::string::npos)
      << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().CursorVisible());
  EXPECT_TRUE(session.Screen().AutoWrap());
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

// SIGINT from another process (timeout -s INT, a supervisor) too: in raw
// mode it never comes from the Ctrl-C key.
const EndingSignal kEndingSignals[] = {
    {SIGINT, "SIGINT"},       {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"},
    {SIGALRM, "SIGALRM"},     {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGXCPU, "SIGXCPU"},
    {SIGVTALRM, "SIGVTALRM"}, {SIGPROF, "SIGPROF"}, {SIGPWR, "SIGPWR"},
};

INSTANTIATE_TEST_SUITE_P(Signals, SievoEndingSignal, testing::ValuesIn(kEndingSignals),
                         [](const testing::TestParamInfo<EndingSignal>& info) {
                           return std::string(info.param.name);
                         });

// A job-control shell: sievo runs as a job of its own; when it stops, the
// shell shows the modes, then continues it in the foreground.
std::string StopThenFgScript() {
  return "set -m; '" + kSievo + "'; status=$?; echo; echo '" + kModesMarker + "'; stty -a; echo '" +
         kStoppedEnd + "'; fg; echo; echo '" + kModesMarker + "'; stty -a";
}

// After a stop in StopThenFgScript: the modes while stopped were the
// terminal's own, and the user's screen showed; continued, raw mode again
// and the whole screen drawn anew, on the alternate screen.  Gives where in
// the output the modes while stopped stand.
std::size_t ExpectStoppedThenRedrawnWhole(PtySession& session) {
  // Read in the output stream: the redraw after "fg" may wipe it from the
  // screen before the test looks.
  EXPECT_TRUE(session.WaitForOutput(kStoppedEnd)) << session.Screen().Dump();
  for (const char* mode : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon"}) {
    EXPECT_TRUE(session.ModeSet(mode)) << mode << " while stopped:\n" << session.ModesText();
  }
  std::size_t stopped_at = session.Output().rfind(kModesMarker);
  EXPECT_LT(session.Output().rfind("\x1B[?1049l"), stopped_at) << "the user's screen while stopped";
  EXPECT_TRUE(session.WaitForText(kTitle)) << session.Screen().Dump();
  session.WaitForQuiet();
  EXPECT_NE(session.Output().find("\x1B[?1049h\x1B[?25l\x1B[?7l\x1B[0m\x1B[H\x1B[2J", stopped_at),
            std::string::npos);
  EXPECT_TRUE(session.Screen().OnAlternateScreen());
  return stopped_at;
}

TEST_F(SievoTerminal, StopFromOutsideGivesTheModesBackAndContinueRedrawsAll) {
  PutSample();
  PtySession session;
  ASSERT_TRUE(session.StartShell(StopThenFgScript(), folder_.Path()));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  session.WaitForQuiet();
  pid_t job = session.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_EQ(::kill(-job, SIGTSTP), 0);

  std::size_t stopped_at = ExpectStoppedThenRedrawnWhole(session);
  EXPECT_TRUE(session.Screen().Contains(kPressAnyKey));
  EXPECT_TRUE(GoToExportPrompt(session));  // no Enter needed
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(session.Output().find(kModesMarker, stopped_at + 1),
            session.Output().rfind(kModesMarker));  // stopped once
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

TEST_F(SievoTerminal, CtrlZTypedStopsAsAStopFromOutsideAndFgRedrawsAll) {
  PtySession session;
  ASSERT_TRUE(StartShellAtExportPrompt(session, StopThenFgScript()));
  ASSERT_TRUE(session.WaitForCursor(58, 15));
  session.Send("\x1B[C");  // the cursor one place on: it comes back there
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();
  session.Send("\x1A");

  std::size_t stopped_at = ExpectStoppedThenRedrawnWhole(session);
  EXPECT_TRUE(session.Screen().Contains(std::string(kExportPrompt) + "WORKFILE.TXT"))
      << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(session.Output().find(kModesMarker, stopped_at + 1),
            session.Output().rfind(kModesMarker));  // stopped once
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

// Waits `microseconds` without sleeping, so that the gap is that short.
void BusyWait(int microseconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
  while (std::chrono::steady_clock::now() < until) {
  }
}

// Where sievo is when the stops come: waiting for a key, or converting an
// export that keeps it waiting (a pipe), where it is at work, not in a wait
// of the terminal end.
enum class Phase { kWaitingForAKey, kConverting };

// A stop and a continue sent close together (15 to 200 us apart), `trials`
// times: sievo is never left stopped, and afterwards it still goes on and
// gives the modes back.
void StopAndContinueCloseTogether(const std::string& folder, int trials, bool output_paused,
                                  Phase phase) {
  int pipe = -1;
  if (phase == Phase::kConverting) {
    pipe = MakeExportFifo(folder);
    ASSERT_GE(pipe, 0);
  }
  PtySession session;
  ASSERT_TRUE(session.StartAsJob(kSievo, {}, folder));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  if (phase == Phase::kConverting) {
    ASSERT_TRUE(ConvertFromFifo(session, pipe, "REC,\"Stew\",\"4\"\r\n", "Processing: Stew"));
  }
  session.WaitForQuiet();
  const pid_t job = session.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_NE(job, session.Pid());
  for (int trial = 0; trial < trials; ++trial) {
    const int gap = 15 + (trial * 37) % 186;
    if (output_paused) {
      ASSERT_TRUE(session.PauseOutput(true));
    }
    ASSERT_EQ(::kill(job, SIGTSTP), 0);
    BusyWait(gap);
    ASSERT_EQ(::kill(job, SIGCONT), 0);
    ASSERT_TRUE(BecomesStopped(job, false, 2000))
        << "left stopped: trial " << trial << ", " << gap << " us apart\n"
        << ReadFile("/proc/" + std::to_string(job) + "/status")
        << ReadFile("/proc/" + std::to_string(job) + "/wchan") << "\n"
        << ReadFile("/proc/" + std::to_string(job) + "/syscall");
    if (output_paused) {
      ASSERT_TRUE(session.PauseOutput(false));
    }
    session.WaitForQuiet(5, 100);
  }
  if (phase == Phase::kConverting) {
    ::close(pipe);  // the export ends: sievo completes
    EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().Contains("Conversion complete.")) << session.Screen().Dump();
  } else {
    ASSERT_TRUE(GoToExportPrompt(session));
    session.Send("\x1B");
    EXPECT_EQ(session.WaitForExit(), 1);
  }
  ExpectModesAsBefore(session);
}

TEST_F(SievoTerminal, ContinueRightAfterAStopIsNeverLostAtAKeyWait) {
  StopAndContinueCloseTogether(folder_.Path(), 200, false, Phase::kWaitingForAKey);
}

TEST_F(SievoTerminal, ContinueRightAfterAStopIsNeverLostWhileConverting) {
  StopAndContinueCloseTogether(folder_.Path(), 200, false, Phase::kConverting);
}

TEST_F(SievoTerminal, ContinueRightAfterAStopIsNeverLostWhileTheOutputIsPaused) {
  StopAndContinueCloseTogether(folder_.Path(), 20, true, Phase::kWaitingForAKey);
  WorkFolder converting("sievo_paused_converting");
  StopAndContinueCloseTogether(converting.Path(), 20, true, Phase::kConverting);
}

TEST_F(SievoTerminal, StopIsActedOnWhileTheTerminalTakesNoOutput) {
  PtySession session;
  ASSERT_TRUE(StartAtExportPrompt(session, Start::kAsJob));
  session.WaitForQuiet();
  const pid_t job = session.ForegroundGroup();
  ASSERT_NE(job, session.Pid());
  ASSERT_TRUE(session.PauseOutput(true));
  session.Send("\x1B[1;5C" + std::string(8, 'x'));  // a frame that cannot go out
  ::usleep(100 * 1000);
  ASSERT_EQ(::kill(job, SIGTSTP), 0);
  EXPECT_TRUE(BecomesStopped(job, true, 1000));
  ASSERT_EQ(::kill(job, SIGCONT), 0);
  ASSERT_TRUE(session.PauseOutput(false));
  EXPECT_TRUE(BecomesStopped(job, false, 1000));
  // Continued: the whole screen anew, the typed keys taken.
  ASSERT_TRUE(session.WaitForText(std::string(kExportPrompt) + "WORKFILE.TXTxxxxxxxx"))
      << session.Screen().Dump();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectModesAsBefore(session);
}

TEST_F(SievoTerminal, SmallWindowShowsTheNoticeDropsTheKeysAndEscQuits) {
  PutSample();
  PtySession session;
  ASSERT_TRUE(StartSievo(session, Start::kThenShowModes));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  session.WaitForQuiet();

  session.Resize(60, 20);
  const std::string first = "SIEVO needs a window of at least 80x24 (this one is 60x20).";
  const std::string second = "Enlarge it, or press Esc to quit.";
  ASSERT_TRUE(session.WaitForText(first)) << session.Screen().Dump();
  const AnsiGrid& screen = session.Screen();
  EXPECT_EQ(screen.RowText(10), first + " ");  // centred: 59 characters from column 1
  EXPECT_EQ(screen.TrimmedRow(11), std::string(13, ' ') + second);
  // Any key, then Enter at both prompts: dropped, not held for later.
  session.Send(" ");
  session.WaitForQuiet(300);
  session.Send("\r");
  session.WaitForQuiet(300);
  session.Send("\r");
  session.WaitForQuiet(300);
  EXPECT_TRUE(screen.Contains(first)) << screen.Dump();

  // Large enough again: the instruction screen as it was, nothing acted on.
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << screen.Dump();
  session.WaitForQuiet(500);
  EXPECT_TRUE(screen.Contains(kPressAnyKey)) << screen.Dump();
  EXPECT_FALSE(screen.Contains("needs a window"));
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));

  // At the export prompt the window shrinks again: Esc there quits as Esc
  // in the field does.
  ASSERT_TRUE(GoToExportPrompt(session));
  session.Resize(40, 10);
  ASSERT_TRUE(session.WaitForText("press Esc to quit.")) << screen.Dump();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1) << screen.Dump();
  ExpectTerminalModesRestored(session);
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

TEST_F(SievoTerminal, EscAtTheNoticeOverTheInstructionScreenQuits) {
  PutSample();
  PtySession session;
  ASSERT_TRUE(StartSievo(session, Start::kThenShowModes, 40, 10));
  ASSERT_TRUE(session.WaitForText("press Esc to quit.")) << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains("SIEVO needs a window of at least 80x24"));
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1) << session.Screen().Dump();
  ExpectTerminalModesRestored(session);
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

TEST_F(SievoTerminal, WindowOfTwentyFourRowsShowsEveryScreenOneRowHigher) {
  PutSample();
  PtySession session;
  ASSERT_TRUE(StartSievo(session, Start::kThenShowModes, 80, 24));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  const AnsiGrid& screen = session.Screen();
  EXPECT_FALSE(screen.Contains("needs a window"));
  // Screen rows 2 to 25 on the window's rows 1 to 24.
  EXPECT_EQ(screen.TrimmedRow(1), std::string("   *   ") + kTitle + "   *");
  EXPECT_EQ(screen.TrimmedRow(24), std::string(22, ' ') + kPressAnyKey);
  EXPECT_EQ(screen.CursorRow(), 24);

  ASSERT_TRUE(GoToExportPrompt(session));
  ASSERT_TRUE(session.WaitForCursor(58, 14)) << screen.Dump();  // in the field of row 15
  EXPECT_EQ(screen.TrimmedRow(14), std::string(6, ' ') + kExportPrompt + "WORKFILE.TXT");
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Import File to be Created")) << screen.Dump();
  ASSERT_TRUE(session.WaitForCursor(58, 16)) << screen.Dump();
  session.Send("\r");
  EXPECT_EQ(session.WaitForExit(), 0) << screen.Dump();
  // The completion lines of rows 8 and 9 on rows 7 and 8, the cursor on
  // row 10, where row 11 of the screen shows, in the last picture; it is
  // cleared, the cursor home, as the last thing before the alternate screen
  // is left.
  const AnsiGrid& last = screen.AlternateScreenAsCleared();
  EXPECT_EQ(last.TrimmedRow(7), "  Conversion complete.");
  EXPECT_EQ(last.TrimmedRow(8), "  File IMPORT.TXT ready for import to Ladlewright(tm)!");
  EXPECT_EQ(last.CursorRow(), 10);
  std::size_t left = session.Output().rfind("\x1B[?1049l");
  ASSERT_NE(left, std::string::npos);
  const std::string cleared = "\x1B[0m\x1B[2J\x1B[H";
  EXPECT_EQ(session.Output().rfind(cleared, left), left - cleared.size()) << "the clear";
  EXPECT_EQ(screen.TrimmedRow(1), "  Conversion complete.");
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));
}

TEST_F(SievoTerminal, TerminalThatCannotShowTheScreenIsRefusedWithoutAnEscape) {
  struct Case {
    const char* term;
    const char* shown;
  };
  for (const Case& c : {Case{"dumb", "TERM=dumb"}, Case{"", "TERM unset"}}) {
    PtySession session;
    session.SetEnvironment("TERM", c.term);
    ASSERT_TRUE(session.Start(kSievo, {}, folder_.Path()));
    EXPECT_EQ(session.WaitForExit(), 1);
    EXPECT_EQ(session.Output(), std::string("sievo: this terminal (") + c.shown +
                                    ") cannot show the screen; to convert without a screen: "
                                    "sievo EXPORTFILE IMPORTFILE\r\n");
    EXPECT_EQ(session.Output().find('\x1B'), std::string::npos);
    ExpectModesAsBefore(session);
  }
}

TEST_F(SievoTerminal, AnyKeyOrSequenceGoesOnFromTheInstructionScreen) {
  PutSample();
  struct Key {
    const char* what;
    const char* bytes;
  };
  const Key keys[] = {
      {"F1", "\x1BOP"},        {"F5", "\x1B[15~"}, {"Home", "\x1B[H"},     {"End", "\x1B[F"},
      {"Shift-Tab", "\x1B[Z"}, {"Alt-x", "\x1Bx"}, {"\u00E9", "\xC3\xA9"}, {"Alt-Enter", "\x1B\r"},
      {"Up", "\x1B[A"},        {"a letter", "q"},
  };
  for (const Key& key : keys) {
    PtySession session;
    ASSERT_TRUE(StartSievo(session, Start::kAlone));
    ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << key.what;
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
      session.Send(key.bytes);
      asked = session.WaitForText(kExportPrompt, 1500);
    }
    EXPECT_TRUE(asked) << key.what << "\n" << session.Screen().Dump();
    session.WaitForQuiet();
    // Nothing more was taken from the key: the field is as it started.
    EXPECT_TRUE(session.Screen().Contains(std::string(kExportPrompt) + "WORKFILE.TXT")) << key.what;
    EXPECT_TRUE(session.WaitForCursor(58, 15)) << key.what;
    session.Send("\x1B");
    EXPECT_EQ(session.WaitForExit(), 1) << key.what;
  }
}

TEST_F(SievoTerminal, AltKeysAreIgnoredInAFieldAndNeverTakenForEsc) {
  PtySession session;
  ASSERT_TRUE(StartAtExportPrompt(session, Start::kThenShowModes));
  // Alt+Backspace, Alt+Enter, Alt+Tab, Alt+letter, Alt+\u00E9, each alone.
  for (const char* alt : {"\x1B\x7F", "\x1B\r", "\x1B\t", "\x1Bx", "\x1B\xC3\xA9"}) {
    session.Send(alt);
    session.WaitForQuiet(150);
  }
  // rxvt's Alt-Left is Left: at the field's start it moves nothing.
  session.Send("\x1B\x1B[D");
  session.WaitForQuiet(150);
  EXPECT_TRUE(session.Screen().Contains(std::string(kExportPrompt) + "WORKFILE.TXT"))
      << session.Screen().Dump();
  EXPECT_TRUE(session.WaitForCursor(58, 15));
  // Still at the prompt: Right, then a letter typed over the second one.
  session.Send("\x1B[C");
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();
  session.Send("Y");
  ASSERT_TRUE(session.WaitForText(std::string(kExportPrompt) + "WYRKFILE.TXT"))
      << session.Screen().Dump();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
}

TEST_F(SievoTerminal, SequenceSplitByASlowLinkOrBehindAPasteStillDecodes) {
  PtySession session;
  ASSERT_TRUE(StartAtExportPrompt(session, Start::kThenShowModes));
  session.WaitForQuiet();
  // ESC, then "[C" 66 ms later: Right, not Esc.
  session.Send("\x1B");
  ::usleep(66 * 1000);
  session.Send("[C");
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();

  // 255 characters and Left in one write: the field takes 20 of them, one
  // tone sounds for the rest, and the Left behind them still moves.
  const int bells = session.Screen().Bells();
  session.Send("\x1B[1;5D" + std::string(255, 'z') + "\x1B[D");
  ASSERT_TRUE(session.WaitForText(std::string(kExportPrompt) + std::string(20, 'z')))
      << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForCursor(77, 15)) << session.Screen().Dump();
  session.WaitForQuiet(300);
  EXPECT_EQ(session.Screen().Bells(), bells + 1);
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
}

// What the shell reads after sievo: nothing of the keys typed into it.
constexpr const char* kLeftOver = "==LEFT OVER==";
// What the shell shows after it when nothing was left for it (whatever a
// job continued with fg draws afterwards).
const std::string kLeftOverAndEnd = std::string(kLeftOver) + "\r\n==END==\r\n";
std::string LeftOverScript(const std::string& program) {
  return "'" + program + "'; status=$?; stty -icanon min 0 time 3; echo; echo '" +
         std::string(kLeftOver) + "'; od -An -c; echo '==END=='; exit $status";
}

TEST_F(SievoTerminal, KeysTypedDuringTheConversionNeverReachTheShell) {
  int pipe = MakeExportFifo(folder_.Path());
  ASSERT_GE(pipe, 0);
  PtySession session;
  ASSERT_TRUE(session.StartShell(LeftOverScript(kSievo), folder_.Path()));
  ASSERT_TRUE(ConvertFromFifo(session, pipe, "REC,\"Stew\",\"4\"\r\n", "Processing: Stew"));
  session.Send("\x1B[Asievo\r");  // Up and Enter, as into a shell's history
  session.WaitForQuiet(300);
  ::close(pipe);  // the export ends: sievo completes
  ASSERT_TRUE(session.WaitForOutput("==END==\r\n")) << session.Screen().Dump();
  EXPECT_EQ(session.WaitForExit(), 0);
  std::size_t from = session.Output().rfind(kLeftOver);
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(session.Output().substr(from, kLeftOverAndEnd.size()), kLeftOverAndEnd);
}

TEST_F(SievoTerminal, KeysTypedBeforeAnEndingSignalNeverReachTheShell) {
  PtySession session;
  // A job-control shell, so that sievo is a job of its own to signal.
  ASSERT_TRUE(StartShellAtExportPrompt(session, "set -m; " + LeftOverScript(kSievo)));
  session.WaitForQuiet();
  pid_t sievo = session.ForegroundGroup();
  ASSERT_NE(sievo, session.Pid());
  ASSERT_GT(sievo, 0);
  // A tone at a full field holds sievo for 50 ms: the keys behind wait unread.
  session.Send(std::string(21, 'k') + "ls\r");
  ASSERT_EQ(::kill(sievo, SIGTERM), 0);
  ASSERT_TRUE(session.WaitForOutput("==END==\r\n")) << session.Screen().Dump();
  std::size_t from = session.Output().rfind(kLeftOver);
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(session.Output().substr(from, kLeftOverAndEnd.size()), kLeftOverAndEnd);
  session.WaitForExit();
}

// A job-control shell: when sievo stops, the shell reads what the terminal
// has left for it, then continues sievo in the foreground.
std::string StopLeftOverThenFgScript() {
  return "set -m; '" + kSievo + "'; echo; echo '" + kLeftOver +
         "'; stty -icanon min 0 time 3; od -An -c; echo '==END=='; stty icanon; fg";
}

std::string Recipe(const std::string& title) {
  return "REC,\"" + title + "\",\"4\"\r\nING,\"1\",\"cup\",\"\",\"stock\"\r\n";
}

// The export comes slowly (a recipe every 50 ms) and keys are typed while
// sievo waits for it; then it stops, by Ctrl-Z typed or by a stop from
// outside.  The shell finds none of the keys, and continued, sievo shows
// the progress where it was, answers Ctrl-L and converts on.
TEST_F(SievoTerminal, AStopWhileAnExportComesSlowlyLeavesNoKeyToTheShellAndGoesOnAtFg) {
  struct Case {
    const char* what;
    const char* keys;
    bool stop_from_outside;
  };
  const Case cases[] = {
      {"Ctrl-Z typed", "echo LEAKED\r\x1A", false},
      {"kill -TSTP", "echo LEAKED\r", true},
  };
  for (const Case& c : cases) {
    WorkFolder folder("sievo_slow_export");
    const int pipe = MakeExportFifo(folder.Path());
    ASSERT_GE(pipe, 0);
    PtySession session;
    ASSERT_TRUE(session.StartShell(StopLeftOverThenFgScript(), folder.Path()));
    ASSERT_TRUE(ConvertFromFifo(session, pipe, Recipe("Stew"), "Processing: Stew")) << c.what;
    for (const char* title : {"Soup", "Pie"}) {
      ::usleep(50 * 1000);
      const std::string recipe = Recipe(title);
      ASSERT_EQ(::write(pipe, recipe.data(), recipe.size()), static_cast<ssize_t>(recipe.size()));
    }
    ASSERT_TRUE(session.WaitForText("Processing: Pie")) << c.what;
    const pid_t job = session.ForegroundGroup();
    ASSERT_NE(job, session.Pid());
    session.Send(c.keys);
    if (c.stop_from_outside) {
      // The keys reach the terminal's input first (the pseudo-terminal hands
      // them on a moment after the write): sievo reads them while it waits,
      // or else at the stop.
      ::usleep(20 * 1000);
      ASSERT_EQ(::kill(job, SIGTSTP), 0);
    }
    ASSERT_TRUE(session.WaitForOutput("==END==\r\n")) << c.what << "\n" << session.Screen().Dump();
    const std::size_t from = session.Output().rfind(kLeftOver);
    ASSERT_NE(from, std::string::npos);
    EXPECT_EQ(session.Output().substr(from, kLeftOverAndEnd.size()), kLeftOverAndEnd) << c.what;

    // Continued: the whole screen anew, the progress line as it stood.
    ASSERT_TRUE(session.WaitForText("Processing: Pie")) << c.what << "\n"
                                                        << session.Screen().Dump();
    EXPECT_TRUE(session.Screen().OnAlternateScreen()) << c.what;
    session.WaitForQuiet();
    const std::size_t before_redraw = session.Output().size();
    session.Send("\x0C");
    EXPECT_TRUE(session.WaitForOutput("\x1B[0m\x1B[H\x1B[2J", before_redraw)) << c.what;
    const std::string last = Recipe("Cake");
    ASSERT_EQ(::write(pipe, last.data(), last.size()), static_cast<ssize_t>(last.size()));
    EXPECT_TRUE(session.WaitForText("Processing: Cake")) << c.what;
    ::close(pipe);  // the export ends: sievo completes
    EXPECT_EQ(session.WaitForExit(), 0) << c.what;
    EXPECT_EQ(session.Output().find("LEAKED"), std::string::npos) << c.what;
    EXPECT_NE(ReadFile(folder.Path() + "/IMPORT.TXT").find("Cake"), std::string::npos) << c.what;
  }
}

// Keys that came while sievo was busy (a tone holds it for 50 ms) are still
// unread when a stop comes: they are read first, kept, and taken once sievo
// is continued; the shell finds none.
TEST_F(SievoTerminal, KeysUnreadAtAStopAreKeptForSievoAndNeverReachTheShell) {
  PtySession session;
  ASSERT_TRUE(StartShellAtExportPrompt(session, StopLeftOverThenFgScript()));
  session.WaitForQuiet();
  const pid_t job = session.ForegroundGroup();
  ASSERT_NE(job, session.Pid());
  session.Send(std::string(21, 'k'));  // a full field and a tone
  ::usleep(10 * 1000);
  session.Send("\x1B[D");  // Left, while the tone sounds
  // On the terminal's input before the stop (sievo, busy with the tone,
  // reads none of it yet; should it have, the Left is taken all the same).
  session.WaitForUnread(3, 500);
  ASSERT_EQ(::kill(job, SIGTSTP), 0);
  ASSERT_TRUE(session.WaitForOutput("==END==\r\n")) << session.Screen().Dump();
  const std::size_t from = session.Output().rfind(kLeftOver);
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(session.Output().substr(from, kLeftOverAndEnd.size()), kLeftOverAndEnd);
  // Continued: the field as it was, and the Left kept is taken.
  ASSERT_TRUE(session.WaitForText(std::string(kExportPrompt) + std::string(20, 'k')))
      << session.Screen().Dump();
  // From past the field's end one place back, onto its last letter.
  EXPECT_TRUE(session.WaitForCursor(77, 15)) << session.Screen().Dump();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

// A terminal that ignores the alternate screen (GNU screen with altscreen
// off, the Linux console): the outcome lines stand once, on a clear screen.
TEST_F(SievoTerminal, WithoutAnAlternateScreenTheOutcomeLinesStandOnceOnAClearScreen) {
  struct Case {
    const char* what;
    std::string export_bytes;
    std::vector<std::string> rows;  // the screen after sievo, from row 1
  };
  const std::string ready = "  File IMPORT.TXT ready for import to Ladlewright(tm)!";
  const Case cases[] = {
      {"the sample", ReadFile(kSample), {"  Conversion complete.", ready}},
      {"an empty export",
       "",
       {"  Conversion complete.", ready,
        "  WORKFILE.TXT: no recipe found (a Micro Cookbook export starts each recipe",
        "  with a line that begins \"REC,\")"}},
  };
  for (const Case& c : cases) {
    WorkFolder folder("sievo_no_alternate_screen");
    WriteFile(folder.Path() + "/WORKFILE.TXT", c.export_bytes);
    PtySession session;
    session.SetEnvironment("TERM", "linux");
    session.IgnoreAlternateScreen();
    ASSERT_TRUE(session.Start(kSievo, {}, folder.Path()));
    ASSERT_TRUE(GoToExportPrompt(session)) << c.what;
    session.Send("\r");
    ASSERT_TRUE(session.WaitForText(kImportPrompt)) << c.what;
    ASSERT_TRUE(session.WaitForCursor(58, 17)) << c.what;
    session.Send("\r");
    EXPECT_EQ(session.WaitForExit(), 0) << c.what;
    const AnsiGrid& screen = session.Screen();
    for (int row = 1; row <= screen.Rows(); ++row) {
      const std::size_t i = static_cast<std::size_t>(row - 1);
      EXPECT_EQ(screen.TrimmedRow(row), i < c.rows.size() ? c.rows[i] : "")
          << c.what << ", row " << row << "\n"
          << screen.Dump();
    }
    ExpectModesAsBefore(session);
  }
}

// An LF is part of a Return only when it comes with its CR; one that comes
// later is an Enter of its own, here the one that takes the import name.
TEST_F(SievoTerminal, AnLfLongAfterItsCrIsAnEnterOfItsOwn) {
  for (const bool late : {false, true}) {
    const char* what = late ? "LF 300 ms after the CR" : "CR LF together";
    WorkFolder folder("sievo_late_lf");
    WriteFile(folder.Path() + "/WORKFILE.TXT", ReadFile(kSample));
    PtySession session;
    ASSERT_TRUE(session.Start(kSievo, {}, folder.Path()));
    ASSERT_TRUE(GoToExportPrompt(session)) << what;
    if (late) {
      session.Send("\r");
      ASSERT_TRUE(session.WaitForText(kImportPrompt)) << what;
      ::usleep(300 * 1000);
      session.Send("\n");
      EXPECT_EQ(session.WaitForExit(), 0) << what << "\n" << session.Screen().Dump();
      EXPECT_EQ(ReadFile(folder.Path() + "/IMPORT.TXT"), ReadFile(kExpected)) << what;
    } else {
      session.Send("\r\n");
      ASSERT_TRUE(session.WaitForText(kImportPrompt)) << what;
      session.WaitForQuiet(300);
      EXPECT_TRUE(session.Screen().Contains(std::string(kImportPrompt) + "IMPORT.TXT")) << what;
      session.Send("\x1B");
      EXPECT_EQ(session.WaitForExit(), 1) << what;
      EXPECT_FALSE(Exists(folder.Path() + "/IMPORT.TXT")) << what;
    }
  }
}

// The terminal takes no output (Ctrl-S, a stalled link): the screen sievo
// draws next cannot go out, and yet every ending signal ends it at once.
class SievoStalledTerminal : public SievoTerminal,
                             public testing::WithParamInterface<EndingSignal> {};

TEST_P(SievoStalledTerminal, EndingSignalEndsTheProgramWithinASecond) {
  PtySession session;
  ASSERT_TRUE(StartAtExportPrompt(session, Start::kAlone));
  session.WaitForQuiet();
  ASSERT_TRUE(session.PauseOutput(true));
  session.Send("\x1B[1;5C" + std::string(8, 'x'));  // a frame to send
  ::usleep(200 * 1000);
  ASSERT_EQ(::kill(session.Pid(), GetParam().number), 0);
  auto started = std::chrono::steady_clock::now();
  int code = session.WaitForExit(3000);
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(code, 128 + GetParam().number);
  EXPECT_LT(took, std::chrono::milliseconds(1000));
  session.PauseOutput(false);
  ExpectModesAsBefore(session);
}

INSTANTIATE_TEST_SUITE_P(Signals, SievoStalledTerminal,
                         testing::Values(EndingSignal{SIGTERM, "SIGTERM"},
                                         EndingSignal{SIGHUP, "SIGHUP"},
                                         EndingSignal{SIGUSR1, "SIGUSR1"}),
                         [](const testing::TestParamInfo<EndingSignal>& info) {
                           return std::string(info.param.name);
                         });

// The export is a pipe the test writes into, so that the progress line
// shows a recipe title while sievo waits for more.
void ShowTitleOnTheProgressLine(PtySession& session, const std::string& folder,
                                const std::string& title, int& pipe) {
  pipe = MakeExportFifo(folder);
  ASSERT_GE(pipe, 0);
  ASSERT_TRUE(session.Start(kSievo, {}, folder));
  const std::string record = "REC,\"" + title + "\",\"4\"\r\nING,\"1\",\"cup\",\"\",\"stock\"\r\n";
  ASSERT_TRUE(ConvertFromFifo(session, pipe, record, "Processing: C"));
}

TEST_F(SievoTerminal, LocaleDecidesBetweenUtf8GlyphsAndAsciiStandIns) {
  struct Case {
    const char* lang;
    const char* processing;
  };
  const std::string title =
      "Cr\x8Ame Br\x96l\x82"
      "e";  // code page 437: Crème Brûlée
  // A locale that is not installed cannot be set: its name still says UTF-8.
  for (const Case& c : {Case{"C.UTF-8", "Processing: Cr\u00E8me Br\u00FBl\u00E9e"},
                        Case{"C", "Processing: Creme Brulee"},
                        Case{"xx_ZZ.utf8", "Processing: Cr\u00E8me Br\u00FBl\u00E9e"},
                        Case{"xx_ZZ.ISO-8859-1", "Processing: Creme Brulee"}}) {
    WorkFolder folder("sievo_locale");
    PtySession session;
    session.SetEnvironment("LANG", c.lang);
    int pipe = -1;
    ShowTitleOnTheProgressLine(session, folder.Path(), title, pipe);
    ASSERT_TRUE(session.WaitForText(c.processing)) << c.lang << "\n" << session.Screen().Dump();
    ::close(pipe);  // the export ends: sievo completes
    EXPECT_EQ(session.WaitForExit(), 0);
    if (std::string(c.processing) == "Processing: Creme Brulee") {
      for (unsigned char byte : session.Output()) {
        ASSERT_TRUE(byte < 0x80) << "byte " << int(byte) << " sent under LANG=C";
      }
    }
    // The import file has the title's bytes whatever the locale.
    EXPECT_NE(ReadFile(folder.Path() + "/IMPORT.TXT").find(title), std::string::npos) << c.lang;
  }
}

TEST_F(SievoTerminal, StandardOutputToAFileIsRefusedBeforeAnythingIsDrawn) {
  PutSample();
  PtySession session;  // keys could come from the terminal; the screen cannot go to a file
  ASSERT_TRUE(session.StartShell("'" + kSievo + "' > log", folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(session.Output(),
            "sievo: standard output is not a terminal; to convert without a screen: sievo "
            "EXPORTFILE IMPORTFILE\r\n");
  EXPECT_EQ(ReadFile(Path("log")), "");
}

}  // namespace

// A conversion on the screens over an old import file (the overwrite or the
// append answer) that ends early, by an ending signal or by a run-time error
// (a file-size limit): the old file stays as it was, with its mode, and no
// temporary is left.
TEST_F(SievoTerminal, AConversionEndedEarlyLeavesTheOldImportFileAsItWas) {
  const std::string old_file = "old recipe\r\n" + std::string(77, '-') + "\r\n\x1A";
  std::string records;
  while (records.size() < 200000) records += ReadFile(kSample);
  for (const char* ending : {"SIGTERM", "a file-size limit"}) {
    const bool by_signal = std::string(ending) == "SIGTERM";
    for (const char* answer : {"o", "a"}) {
      const std::string what = std::string(ending) + ", answer " + answer;
      WorkFolder folder("sievo_terminal_answer");
      const std::string import_path = folder.Path() + "/IMPORT.TXT";
      WriteFile(import_path, old_file);
      ASSERT_EQ(::chmod(import_path.c_str(), 0640), 0);
      ASSERT_EQ(::mkfifo((folder.Path() + "/WORKFILE.TXT").c_str(), 0644), 0);
      int pipe = ::open((folder.Path() + "/WORKFILE.TXT").c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
      ASSERT_GE(pipe, 0);
      PtySession session;
      // 64 KB at most a file: the import file's second block fails.
      ASSERT_TRUE(session.StartShell(
          std::string(by_signal ? "" : "ulimit -f 64; ") + "exec '" + kSievo + "'", folder.Path()));
      ASSERT_TRUE(GoToExportPrompt(session));
      session.Send("\r");
      ASSERT_TRUE(session.WaitForText("Import File to be Created")) << session.Screen().Dump();
      session.Send("\r");
      ASSERT_TRUE(session.WaitForText("already exists")) << session.Screen().Dump();
      session.Send(answer);
      // More than a block of the import file, the rest still to come.
      ASSERT_EQ(::write(pipe, records.data(), 60000), 60000);
      if (by_signal) {
        ASSERT_TRUE(session.WaitForText("Processing:")) << what << "\n" << session.Screen().Dump();
        session.WaitForQuiet(300);
        ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
        EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM) << what;
      } else {
        for (std::size_t done = 60000, tries = 0; done < 180000 && tries < 500; ++tries) {
          // As sievo takes it, until the report.
          ssize_t n = ::write(pipe, records.data() + done, 180000 - done);
          if (n > 0) done += static_cast<std::size_t>(n);
          if (session.WaitForText("Runtime error 101", 20)) break;
        }
        EXPECT_TRUE(session.WaitForText("Runtime error 101")) << what << "\n"
                                                              << session.Screen().Dump();
        EXPECT_EQ(session.WaitForExit(), 101) << what;
      }
      ::close(pipe);
      EXPECT_PRED_FORMAT2(SameBytes, ReadFile(import_path), old_file) << what;
      struct stat st;
      ASSERT_EQ(::stat(import_path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0640u) << what;
      EXPECT_EQ(FolderNames(folder.Path()),
                (std::vector<std::string>{"IMPORT.TXT", "WORKFILE.TXT"}))
          << what;
    }
  }
}
