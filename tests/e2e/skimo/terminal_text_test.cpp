// skimo's messages on a real pseudo-terminal: titles and file names from
// the user's files never drive the terminal, whatever bytes they hold, and
// the same messages to a file stay byte for byte as the export had them.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kSkimo = SKIMO_BIN;

// Titles that would retitle the window, clear the screen (also through the
// 8-bit control byte 0x9B) and an 8-bit code page 437 title.
const std::string kTitles[] = {
    "Soup \x1B]0;owned\x07 One",
    "Stew \x1B[2J Two",
    "Pie \x9B"
    "2J Three",
    "Cr\x8Ame Br\x96l\x82"
    "e",
};

std::string Recipe(const std::string& title) {
  return "    ***** " + title + " *****\r\n\r\n\r\n    Categories: Desserts\r\n\r\n" +
         std::string(62, ' ') + "   4\r\n\r\n\r\n\r\n\r\n" +
         "       1        c     sugar\r\n    DIRECTIONS\r\n    Stir.\r\n    *** Recipe ends\r\n";
}

class SkimoTerminal : public testing::Test {
 protected:
  void SetUp() override {
    std::string cc;
    for (const std::string& title : kTitles) cc += Recipe(title);
    WriteFile(folder_.Path() + "/in.cc", cc);
  }
  WorkFolder folder_{"skimo_terminal"};
};

// No byte of the run's output drives the terminal, and skimo sends no
// sequence of its own either: no clear, no cursor move.
void ExpectNoRecipeByteDrivesTheTerminal(const std::string& output) {
  for (unsigned char byte : output) {
    EXPECT_TRUE(byte >= 0x20 || byte == '\r' || byte == '\n') << "control byte " << int(byte);
    EXPECT_NE(byte, 0x9B);
  }
}

TEST_F(SkimoTerminal, TitlesOnATerminalAreGlyphsInAUtf8Locale) {
  PtySession session;
  ASSERT_TRUE(session.Start(kSkimo, {"in.cc", "out.lw"}, folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectNoRecipeByteDrivesTheTerminal(session.Output());
  const AnsiGrid& screen = session.Screen();
  EXPECT_TRUE(screen.Contains("Soup \u2190]0;owned\u2022 One")) << screen.Dump();
  EXPECT_TRUE(screen.Contains("Stew \u2190[2J Two"));
  EXPECT_TRUE(screen.Contains("Pie \u00A22J Three"));
  EXPECT_TRUE(screen.Contains("Cr\u00E8me Br\u00FBl\u00E9e"));
  EXPECT_TRUE(screen.Contains("End of File!"));
  EXPECT_TRUE(screen.UnknownSequences().empty());
}

// The banner goes where the cursor is: what the terminal showed before the
// run (the last command's output) stays on the screen, above it.
TEST_F(SkimoTerminal, TheBannerFollowsWhatTheTerminalShowedBefore) {
  PtySession session;
  ASSERT_TRUE(session.StartShell(
      "printf 'files listed before\\n'; exec '" + kSkimo + "' in.cc out.lw", folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 0);
  const AnsiGrid& screen = session.Screen();
  EXPECT_EQ(screen.TrimmedRow(1), "files listed before") << screen.Dump();
  EXPECT_EQ(screen.TrimmedRow(2), "");
  EXPECT_EQ(screen.TrimmedRow(3), "CC to LW File Conversion Utility - v1.0");
  EXPECT_EQ(session.Output().find('\x1B'), std::string::npos) << "a sequence of skimo's own";
}

// -q on a clean export: not a byte on the terminal.
TEST_F(SkimoTerminal, QuietSaysNothingOnACleanRun) {
  PtySession session;
  ASSERT_TRUE(session.Start(kSkimo, {"-q", "in.cc", "out.lw"}, folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_EQ(session.Output(), "");
  EXPECT_NE(ReadFile(folder_.Path() + "/out.lw").find(kTitles[0]), std::string::npos);
}

TEST_F(SkimoTerminal, TitlesOnATerminalArePrintableAsciiUnderLangC) {
  PtySession session;
  session.SetEnvironment("LANG", "C");
  ASSERT_TRUE(session.Start(kSkimo, {"in.cc", "out.lw"}, folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectNoRecipeByteDrivesTheTerminal(session.Output());
  for (unsigned char byte : session.Output()) ASSERT_LT(byte, 0x80) << "under LANG=C";
  EXPECT_TRUE(session.Screen().Contains("Soup <]0;owned* One")) << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains("Pie c2J Three"));
  EXPECT_TRUE(session.Screen().Contains("Creme Brulee"));
}

TEST_F(SkimoTerminal, TitlesToAFileKeepEveryByteAndTheImportFileIsTheSameEverywhere) {
  // On the terminal and redirected, under either locale: one import file.
  PtySession on_terminal;
  ASSERT_TRUE(on_terminal.Start(kSkimo, {"in.cc", "screen.lw"}, folder_.Path()));
  EXPECT_EQ(on_terminal.WaitForExit(), 0);
  PtySession redirected;
  redirected.SetEnvironment("LANG", "C");
  ASSERT_TRUE(redirected.StartShell("'" + kSkimo + "' in.cc file.lw > log", folder_.Path()));
  EXPECT_EQ(redirected.WaitForExit(), 0);

  std::string expected_log;
  for (const std::string& title : kTitles) expected_log += title + " \n";
  expected_log += "End of File!\n";
  EXPECT_EQ(ReadFile(folder_.Path() + "/log"), expected_log);
  EXPECT_EQ(ReadFile(folder_.Path() + "/screen.lw"), ReadFile(folder_.Path() + "/file.lw"));
  EXPECT_NE(ReadFile(folder_.Path() + "/file.lw").find(kTitles[0]), std::string::npos);
}

// A name is the user's own text, not recipe text: as typed where the
// locale's character set has it, "?" for a control byte or a byte that is
// not valid there.
TEST_F(SkimoTerminal, FileNamesInMessagesOnATerminalAreTheUsersText) {
  PtySession session;
  ASSERT_TRUE(session.Start(kSkimo, {"no\x1B[2Jsuch\x07.cc", "out.lw"}, folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectNoRecipeByteDrivesTheTerminal(session.Output());
  EXPECT_TRUE(session.Screen().Contains("CC file name (no?[2Jsuch?.cc) invalid!"))
      << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains("skimo: no?[2Jsuch?.cc: No such file or directory"))
      << session.Screen().Dump();

  struct Case {
    const char* lang;
    std::string name;
    std::string shown;
  } cases[] = {
      {"C.UTF-8", "cr\xC3\xA8me.cc", "cr\u00E8me.cc"},  // valid UTF-8: as typed
      {"C.UTF-8", "cr\xE8me.cc", "cr?me.cc"},           // a Latin-1 byte is not
      {"C.UTF-8",
       "a\xC2\x9B"
       "2J.cc",
       "a?2J.cc"},                            // C1 control (CSI)
      {"C", "cr\xC3\xA8me.cc", "cr??me.cc"},  // ASCII only
      // The controls of the text direction would reorder the rest of the line.
      {"C.UTF-8", "a\u202Egp.cc", "a?gp.cc"},  // right-to-left override
      {"C.UTF-8", "a\u202Ab\u202Cc.cc", "a?b?c.cc"},
      {"C.UTF-8", "a\u200Eb\u200Fc.cc", "a?b?c.cc"},
      {"C.UTF-8", "a\u2066b\u2067c\u2068d\u2069.cc", "a?b?c?d?.cc"},
      {"C.UTF-8", "a\u061Cb.cc", "a?b.cc"},
      {"C.UTF-8", "\u05E9\u05DC\u05D5\u05DD.cc",
       "\u05E9\u05DC\u05D5\u05DD.cc"},  // Hebrew letters stay
  };
  for (const Case& c : cases) {
    WriteFile(folder_.Path() + "/" + c.name, ReadFile(folder_.Path() + "/in.cc"));
    PtySession run;
    run.SetEnvironment("LANG", c.lang);
    ASSERT_TRUE(run.Start(kSkimo, {c.name, "out.lw"}, folder_.Path()));
    EXPECT_EQ(run.WaitForExit(), 0) << c.name;
    EXPECT_TRUE(run.Screen().Contains("Converting " + c.shown + " -----> out.lw"))
        << c.lang << " " << c.name << "\n"
        << run.Screen().Dump();
    EXPECT_EQ(run.Output().find("\xC2\x9B"), std::string::npos);
  }
  // To a pipe the name is as given.
  ChildOutcome piped =
      ChildProcess(kSkimo, {"no\x1B[2Jsuch\x07.cc", "out.lw"}, folder_.Path()).Run();
  EXPECT_NE(piped.err.find("CC file name (no\x1B[2Jsuch\x07.cc) invalid!\n"), std::string::npos);
}

}  // namespace
