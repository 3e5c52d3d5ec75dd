// sievo on a real pseudo-terminal meeting the keys of real terminals: an
// arrow split by a slow link (with and without ESCDELAY), a Return sent as
// CR LF, Ctrl-L, and names typed in letters beyond ASCII.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/e2e/sievo/screen_texts.hpp"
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
constexpr const char* kDel = "\x1B[3~";

class SievoKeys : public InWorkFolder<testing::Test> {
 protected:
  SievoKeys() : InWorkFolder("sievo_keys") {}

  // Starts sievo (its modes shown after it) and goes on from the
  // instruction screen to the export prompt; a key sent before sievo waits
  // for one is dropped as typed ahead, so it is sent again.
  static bool StartAtTheExportPrompt(PtySession& session, const std::string& folder) {
    if (!session.StartThenShowModes(kSievo, {}, folder)) return false;
    if (!session.WaitForText(kPressAnyKey)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      session.Send(" ");
      if (session.WaitForText(kExportPrompt, 1500)) return session.WaitForCursor(58, 15);
    }
    return false;
  }
};

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

TEST_F(SievoKeys, ArrowSplitByASlowLinkIsAnArrowWithinTheWaitEscDelaySets) {
  Put("WORKFILE.TXT", ReadFile(kSample));
  PtySession session;
  session.SetEnvironment("ESCDELAY", "300");
  ASSERT_TRUE(StartAtTheExportPrompt(session, folder_.Path())) << session.Screen().Dump();
  // ESC, then "[C" 150 ms later: Right, not Esc.
  session.Send("\x1B");
  SleepMs(150);
  session.Send("[C");
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains(std::string(kExportPrompt) + "WORKFILE.TXT"));
  // A lone ESC is still Esc, after the wait.
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
}

TEST_F(SievoKeys, RestOfAnArrowAfterTheEscWasTakenIsNeverTypedIntoTheName) {
  // Without ESCDELAY the wait is 100 ms: the ESC of an arrow split by 150 ms
  // is Esc, and goes back from the overwrite question to the import prompt.
  Put("WORKFILE.TXT", ReadFile(kSample));
  Put("IMPORT.TXT", "old\r\n");
  PtySession session;
  ASSERT_TRUE(StartAtTheExportPrompt(session, folder_.Path())) << session.Screen().Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText(kImportPrompt)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForCursor(58, 17));
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("already exists")) << session.Screen().Dump();
  session.WaitForQuiet();
  auto sent = std::chrono::steady_clock::now();
  session.Send("\x1B");
  ASSERT_TRUE(session.WaitForCursor(58, 17)) << session.Screen().Dump();  // back in the field
  std::this_thread::sleep_until(sent + std::chrono::milliseconds(150));
  session.Send("[A");
  session.WaitForQuiet(300);
  EXPECT_TRUE(session.Screen().Contains(std::string(kImportPrompt) + "IMPORT.TXT"))
      << session.Screen().Dump();
  EXPECT_TRUE(session.WaitForCursor(58, 17)) << session.Screen().Dump();
  // The name is as it was: Enter asks again, and O replaces the old file
  // (the question drops keys typed before it, so O is sent until it counts).
  session.Send("\r");
  ASSERT_TRUE(session.WaitForCursor(70, 20)) << session.Screen().Dump();
  bool converted = false;
  for (int attempt = 0; attempt < 3 && !converted; ++attempt) {
    session.Send("o");
    converted = session.WaitForText("Conversion complete.", 1500);
  }
  EXPECT_TRUE(converted) << session.Screen().Dump();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(Get("IMPORT.TXT"), ReadFile(kExpected));
  EXPECT_FALSE(Has("[APORT.TXT"));
}

TEST_F(SievoKeys, ReturnSentAsCrLfIsOneEnter) {
  Put("WORKFILE.TXT", ReadFile(kSample));
  PtySession session;
  ASSERT_TRUE(StartAtTheExportPrompt(session, folder_.Path())) << session.Screen().Dump();
  session.Send("\r\n");
  ASSERT_TRUE(session.WaitForText(kImportPrompt)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForCursor(58, 17)) << session.Screen().Dump();
  session.WaitForQuiet(300);
  // The LF did not accept the import name too.
  EXPECT_FALSE(session.Screen().Contains("Processing")) << session.Screen().Dump();
  EXPECT_FALSE(Has("IMPORT.TXT"));
  session.Send("\r\n");
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(Get("IMPORT.TXT"), ReadFile(kExpected));
}

TEST_F(SievoKeys, CtrlLRedrawsTheWholeScreenAtEveryScreenAndTypesNothing) {
  Put("WORKFILE.TXT", ReadFile(kSample));
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  session.WaitForQuiet();
  // At the instruction screen: drawn anew, and it is no key to go on with.
  std::size_t before = session.Output().size();
  session.Send("\x0C");
  ASSERT_TRUE(session.WaitForOutput(kPressAnyKey, before)) << session.Screen().Dump();
  EXPECT_NE(session.Output().find("\x1B[2J", before), std::string::npos);
  EXPECT_NE(session.Output().find(kTitle, before), std::string::npos);
  session.WaitForQuiet();
  EXPECT_FALSE(session.Screen().Contains(kExportPrompt));
  // At the export prompt, with the name half edited.
  for (int attempt = 0; attempt < 3 && !session.Screen().Contains(kExportPrompt); ++attempt) {
    session.Send(" ");
    session.WaitForText(kExportPrompt, 1500);
  }
  ASSERT_TRUE(session.WaitForCursor(58, 15)) << session.Screen().Dump();
  session.Send("\x1B[C");
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();
  before = session.Output().size();
  session.Send("\x0C");
  ASSERT_TRUE(session.WaitForOutput(std::string(kExportPrompt), before)) << session.Screen().Dump();
  EXPECT_NE(session.Output().find("\x1B[2J", before), std::string::npos);
  EXPECT_NE(session.Output().find(kTitle, before), std::string::npos);
  ASSERT_TRUE(session.WaitForCursor(59, 15)) << session.Screen().Dump();
  EXPECT_TRUE(session.Screen().Contains(std::string(kExportPrompt) + "WORKFILE.TXT"));
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
  ExpectTerminalModesRestored(session);
}

TEST_F(SievoKeys, NamesTypedInLettersOfThePcSetAreOpenedInTheLocalesEncoding) {
  Put("caf\u00E9.mcb", ReadFile(kSample));
  PtySession session;
  ASSERT_TRUE(StartAtTheExportPrompt(session, folder_.Path())) << session.Screen().Dump();
  // A letter the PC set lacks (the euro sign) only sounds the tone.
  int bells = session.Screen().Bells();
  session.Send("\u20AC");
  session.WaitForQuiet();
  EXPECT_EQ(session.Screen().Bells(), bells + 1);
  EXPECT_TRUE(session.WaitForCursor(58, 15));
  // "café.mcb" over "WORKFILE.TXT", and Del takes the old rest.
  session.Send(std::string("caf\u00E9.mcb") + kDel + kDel + kDel + kDel);
  ASSERT_TRUE(session.WaitForText(std::string(kExportPrompt) + "caf\u00E9.mcb"))
      << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForCursor(66, 15)) << session.Screen().Dump();  // one cell a letter
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText(kImportPrompt)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForCursor(58, 17));
  session.Send(std::string("cr\u00E8me.lw") + kDel + kDel + "\r");
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(Get("cr\u00E8me.lw"), ReadFile(kExpected));
  // The name shown as typed, on the last screen and on the user's own.
  const std::string ready = "  File cr\u00E8me.lw ready for import to Ladlewright(tm)!";
  EXPECT_EQ(session.Screen().AlternateScreenAsCleared().TrimmedRow(9), ready);
  EXPECT_EQ(session.Screen().TrimmedRow(2), ready) << session.Screen().Dump();
}

TEST_F(SievoKeys, LettersBeyondAsciiOnATerminalThatIsNotUtf8OnlySoundTheTone) {
  Put("WORKFILE.TXT", ReadFile(kSample));
  PtySession session;
  session.SetEnvironment("LANG", "C");
  ASSERT_TRUE(StartAtTheExportPrompt(session, folder_.Path())) << session.Screen().Dump();
  int bells = session.Screen().Bells();
  session.Send("\xC3\xA9");
  session.WaitForQuiet();
  EXPECT_EQ(session.Screen().Bells(), bells + 1);
  EXPECT_TRUE(session.Screen().Contains(std::string(kExportPrompt) + "WORKFILE.TXT"));
  EXPECT_TRUE(session.WaitForCursor(58, 15));
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1);
}

}  // namespace
