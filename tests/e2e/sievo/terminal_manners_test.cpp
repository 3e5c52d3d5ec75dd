// sievo on a real pseudo-terminal meeting what a terminal's user meets:
// signals nobody types, a stop and a continue from a job-control shell, a
// window smaller than 80x25, a locale that is not UTF-8, and the shell's
// next line after the program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/pty_session.hpp"
#include "tests/support/terminal_modes.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kSievo = SIEVO_BIN;
const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kExpected = std::string(FIXTURE_DIR) + "/mcb/recipes.txt";

constexpr const char* kPressAnyKey = "...press any key to continue...";
constexpr const char* kExportPrompt = "Name of Micro Cookbook(tm) Export File to Convert: ";
constexpr const char* kTitle = "SIEVO - Micro Cookbook(tm) to Ladlewright(tm) Conversion Utility";
constexpr const char* kModesMarker = "==TERMINAL MODES==";

class SievoTerminal : public InWorkFolder<testing::Test> {
 protected:
  SievoTerminal() : InWorkFolder("sievo_terminal") {}

  // From the instruction screen to the export prompt; a key sent before
  // sievo waits for one is dropped as typed ahead, so it is sent again.
  static bool GoToExportPrompt(PtySession& session) {
    if (!session.WaitForText(kPressAnyKey)) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      session.Send(" ");
      if (session.WaitForText(kExportPrompt, 1500)) return true;
    }
    return false;
  }
};

struct EndingSignal {
  int number;
  const char* name;
};

class SievoEndingSignal : public SievoTerminal, public testing::WithParamInterface<EndingSignal> {};

TEST_P(SievoEndingSignal, RestoresTheModesLeavesTheCursorBelowAndEndsByTheSignal) {
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  PtySession session;
  ASSERT_TRUE(session.Start(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(GoToExportPrompt(session)) << session.Screen().Dump();
  session.WaitForQuiet();
  ASSERT_EQ(::kill(session.Pid(), GetParam().number), 0);
  EXPECT_EQ(session.WaitForExit(), 128 + GetParam().number);
  ExpectModesAsBefore(session);
  // The prompt and its hint stand on rows 15 and 16: the shell goes on at
  // column 1 of row 17, not inside the field.
  EXPECT_EQ(session.Screen().CursorColumn(), 1);
  EXPECT_EQ(session.Screen().CursorRow(), 17);
  EXPECT_TRUE(session.Screen().CursorVisible());
  EXPECT_TRUE(session.Screen().AutoWrap());
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

const EndingSignal kEndingSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"},   {SIGQUIT, "SIGQUIT"}, {SIGALRM, "SIGALRM"},
    {SIGUSR1, "SIGUSR1"}, {SIGUSR2, "SIGUSR2"}, {SIGXCPU, "SIGXCPU"}, {SIGVTALRM, "SIGVTALRM"},
    {SIGPROF, "SIGPROF"}, {SIGPWR, "SIGPWR"},
};

INSTANTIATE_TEST_SUITE_P(Signals, SievoEndingSignal, testing::ValuesIn(kEndingSignals),
                         [](const testing::TestParamInfo<EndingSignal>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SievoTerminal, StopFromOutsideGivesTheModesBackAndContinueRedrawsAll) {
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  // A job-control shell: sievo runs as a job of its own; when it stops, the
  // shell shows the modes, then continues it in the foreground.
  PtySession session;
  ASSERT_TRUE(session.StartShell("set -m; '" + kSievo + "'; status=$?; echo; echo '" +
                                     kModesMarker + "'; stty -a; fg; echo; echo '" + kModesMarker +
                                     "'; stty -a",
                                 folder_.Path()));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  session.WaitForQuiet();
  pid_t job = session.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_EQ(::kill(-job, SIGTSTP), 0);

  ASSERT_TRUE(session.WaitForText(kModesMarker)) << session.Screen().Dump();
  session.WaitForQuiet();
  for (const char* mode : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon"}) {
    EXPECT_TRUE(session.ModeSet(mode)) << mode << " while stopped:\n" << session.ModesText();
  }

  // Continued: raw mode again and the whole screen drawn anew.
  std::size_t stopped_at = session.Output().rfind(kModesMarker);
  ASSERT_TRUE(session.WaitForText(kTitle)) << session.Screen().Dump();
  session.WaitForQuiet();
  EXPECT_NE(session.Output().find("\x1B[2J", stopped_at), std::string::npos);
  EXPECT_TRUE(session.Screen().Contains(kPressAnyKey));
  EXPECT_TRUE(GoToExportPrompt(session)) << session.Screen().Dump();  // no Enter needed

  // Ctrl-Z typed is a key (no signal from the keyboard in raw mode).
  session.Send("\x1A");
  session.WaitForQuiet();
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 0);
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(session.Output().find(kModesMarker, stopped_at + 1),
            session.Output().rfind(kModesMarker));  // stopped once, not at Ctrl-Z
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));
}

TEST_F(SievoTerminal, SmallWindowShowsTheNoticeHoldsTheKeysAndConvertsTheSame) {
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey)) << session.Screen().Dump();
  session.WaitForQuiet();

  session.Resize(60, 20);
  const std::string notice = "SIEVO needs a window of at least 80x25 (this one is 60x20).";
  ASSERT_TRUE(session.WaitForText(notice)) << session.Screen().Dump();
  const AnsiGrid& screen = session.Screen();
  EXPECT_EQ(screen.RowText(10), notice + " ");  // centred: 59 characters from column 1
  for (int row = 1; row <= 20; ++row) {
    if (row != 10) {
      EXPECT_EQ(screen.TrimmedRow(row), "") << row;
    }
  }
  // Any key, then Enter at both prompts: held while the window is small.
  session.Send(" ");
  session.WaitForQuiet(300);
  session.Send("\r");
  session.WaitForQuiet(300);
  session.Send("\r");
  session.WaitForQuiet(300);
  EXPECT_TRUE(screen.Contains(notice)) << screen.Dump();
  EXPECT_FALSE(Exists(Path("IMPORT.TXT")));

  // Large enough again: the screen comes back and the held keys go on.
  session.Resize(80, 25);
  EXPECT_EQ(session.WaitForExit(), 0) << screen.Dump();
  EXPECT_TRUE(screen.Contains("Conversion complete.")) << screen.Dump();
  EXPECT_FALSE(screen.Contains("needs a window"));
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(ReadFile(Path("IMPORT.TXT")), ReadFile(kExpected));
}

// The export is a pipe the test writes into, so that the progress line
// shows a recipe title while sievo waits for more.
void ShowTitleOnTheProgressLine(PtySession& session, const std::string& folder,
                                const std::string& title, int& pipe) {
  ASSERT_EQ(::mkfifo((folder + "/WORKFILE.TXT").c_str(), 0644), 0);
  pipe = ::open((folder + "/WORKFILE.TXT").c_str(), O_RDWR | O_CLOEXEC);  // sievo holds no writer
  ASSERT_GE(pipe, 0);
  ASSERT_TRUE(session.Start(kSievo, {}, folder));
  ASSERT_TRUE(session.WaitForText(kPressAnyKey));
  bool asked = false;
  for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
    session.Send(" ");
    asked = session.WaitForText(kExportPrompt, 1500);
  }
  ASSERT_TRUE(asked) << session.Screen().Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Import File to be Created"));
  session.Send("\r");
  const std::string record = "REC,\"" + title + "\",\"4\"\r\nING,\"1\",\"cup\",\"\",\"stock\"\r\n";
  for (int i = 0; i < 50 && !session.Screen().Contains("Processing: C"); ++i) {
    ASSERT_EQ(::write(pipe, record.data(), record.size()), static_cast<ssize_t>(record.size()));
    session.WaitForText("Processing: C", 100);
  }
}

TEST_F(SievoTerminal, LocaleDecidesBetweenUtf8GlyphsAndAsciiStandIns) {
  struct Case {
    const char* lang;
    const char* processing;
  };
  const std::string title =
      "Cr\x8Ame Br\x96l\x82"
      "e";  // code page 437: Crème Brûlée
  for (const Case& c : {Case{"C.UTF-8", "Processing: Cr\u00E8me Br\u00FBl\u00E9e"},
                        Case{"C", "Processing: Creme Brulee"}}) {
    WorkFolder folder("sievo_locale");
    PtySession session;
    session.SetEnvironment("LANG", c.lang);
    int pipe = -1;
    ShowTitleOnTheProgressLine(session, folder.Path(), title, pipe);
    ASSERT_TRUE(session.WaitForText(c.processing)) << c.lang << "\n" << session.Screen().Dump();
    ::close(pipe);  // the export ends: sievo completes
    EXPECT_EQ(session.WaitForExit(), 0);
    if (std::string(c.lang) == "C") {
      for (unsigned char byte : session.Output()) {
        ASSERT_TRUE(byte < 0x80) << "byte " << int(byte) << " sent under LANG=C";
      }
    }
    // The import file has the title's bytes whatever the locale.
    EXPECT_NE(ReadFile(folder.Path() + "/IMPORT.TXT").find(title), std::string::npos) << c.lang;
  }
}

TEST_F(SievoTerminal, StandardOutputToAFileIsRefusedBeforeAnythingIsDrawn) {
  WriteFile(Path("WORKFILE.TXT"), ReadFile(kSample));
  PtySession session;  // keys could come from the terminal; the screen cannot go to a file
  ASSERT_TRUE(session.StartShell("'" + kSievo + "' > log", folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 1);
  EXPECT_EQ(session.Output(),
            "sievo: standard output is not a terminal; to convert without a screen: sievo "
            "EXPORTFILE IMPORTFILE\r\n");
  EXPECT_EQ(ReadFile(Path("log")), "");
}

}  // namespace
