// sievo's screens with FIFOs for files: the prompts only look at them, and
// the conversion's open waits for the other end on the progress row while it
// answers Esc, a resize, a stop and the ending signals; a FIFO that takes
// nothing for a while keeps the keys answered.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/sievo/screen_texts.hpp"
#include "tests/support/child_process.hpp"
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

constexpr const char* kWaitingForExport = "    Waiting for WORKFILE.TXT ...";
constexpr const char* kWaitingForImport = "    Waiting for IMPORT.TXT ...";

class SievoFifo : public InWorkFolder<testing::Test> {
 protected:
  SievoFifo() : InWorkFolder("sievo_fifo") {}

  // From the instruction screen through both prompts with the default
  // names (`overwrite`: O at the question about an existing import file).
  static bool AcceptBothNames(PtySession& session, bool overwrite, const char* answer = "o") {
    if (!session.WaitForText(kPressAnyKey)) return false;
    bool asked = false;
    for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
      session.Send(" ");
      asked = session.WaitForText(kExportPrompt, 1500);
    }
    if (!asked || !session.WaitForCursor(58, 15)) return false;
    session.Send("\r");
    if (!session.WaitForText(kImportPrompt) || !session.WaitForCursor(58, 17)) return false;
    session.Send("\r");
    if (!overwrite) return true;
    if (!session.WaitForText("already exists")) return false;
    session.Send(answer);
    return true;
  }

  // A writer of the sample into the FIFO `name`, waiting for its reader.
  ChildProcess SampleWriter(const std::string& name) {
    return ChildProcess("/bin/sh", {"-c", "exec cat '" + kSample + "' > " + name}, folder_.Path());
  }
};

TEST_F(SievoFifo, ExportFifoWithAWaitingWriterConverts) {
  // cat export > WORKFILE.TXT &, then the default name at the prompt: the
  // check looks at the FIFO without opening it, so the writer still waits.
  ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
  ChildProcess writer = SampleWriter("WORKFILE.TXT");
  ASSERT_GT(writer.Start(), 0);
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, false)) << session.Screen().Dump();
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(writer.Wait().exit_code, 0);  // not killed by SIGPIPE
  EXPECT_EQ(Get("IMPORT.TXT"), ReadFile(kExpected));
  EXPECT_TRUE(session.Screen().AlternateScreenAsCleared().Contains("  Conversion complete."));
}

TEST_F(SievoFifo, WaitingOpenAnswersAResizeAStopAndEscWritingNothing) {
  ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
  PtySession session;
  ASSERT_TRUE(session.StartAsJob(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, false)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText(kWaitingForExport)) << session.Screen().Dump();
  EXPECT_EQ(session.Screen().TrimmedRow(20), kWaitingForExport);

  // A resize: too small shows the notice, large enough the screen again.
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("press Esc to quit.")) << session.Screen().Dump();
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText(kWaitingForExport)) << session.Screen().Dump();

  // A stop: the user's screen back while stopped; continued, all drawn anew.
  session.WaitForQuiet();
  const pid_t job = session.ForegroundGroup();
  ASSERT_GT(job, 0);
  ASSERT_EQ(::kill(job, SIGTSTP), 0);
  ASSERT_TRUE(BecomesStopped(job, true, 2000));
  session.WaitForQuiet();
  EXPECT_FALSE(session.Screen().OnAlternateScreen());
  std::size_t stopped_at = session.Output().size();
  ASSERT_EQ(::kill(job, SIGCONT), 0);
  ASSERT_TRUE(session.WaitForOutput("Waiting for WORKFILE.TXT ...", stopped_at))
      << session.Screen().Dump();
  EXPECT_NE(session.Output().find("\x1B[2J", stopped_at), std::string::npos);
  session.WaitForQuiet();
  EXPECT_TRUE(session.Screen().OnAlternateScreen());

  // Esc ends the run as at a prompt: nothing written.
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1) << session.Screen().Dump();
  ExpectModesAsBefore(session);
  EXPECT_FALSE(Has("IMPORT.TXT"));
  EXPECT_EQ(session.Screen().TrimmedRow(1), "") << session.Screen().Dump();
}

TEST_F(SievoFifo, WaitingOpenEndsByAnEndingSignalWithTheModesBack) {
  ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
  PtySession session;
  ASSERT_TRUE(session.Start(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, false)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText(kWaitingForExport)) << session.Screen().Dump();
  session.WaitForQuiet();
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  EXPECT_EQ(session.WaitForExit(1000), 128 + SIGTERM);
  ExpectModesAsBefore(session);
  EXPECT_FALSE(Has("IMPORT.TXT"));
}

TEST_F(SievoFifo, ImportFifoWaitsForItsReaderThenTakesTheImportFile) {
  Put("WORKFILE.TXT", ReadFile(kSample));
  ASSERT_EQ(::mkfifo(Path("IMPORT.TXT").c_str(), 0644), 0);
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, true)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText(kWaitingForImport)) << session.Screen().Dump();
  ChildProcess reader("/bin/sh", {"-c", "exec cat IMPORT.TXT > taken.lw"}, folder_.Path());
  ASSERT_GT(reader.Start(), 0);
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
  EXPECT_EQ(reader.Wait().exit_code, 0);
  ExpectTerminalModesRestored(session);
  EXPECT_EQ(Get("taken.lw"), ReadFile(kExpected));
}

// The import file is a FIFO whose reader takes nothing for a while: sievo
// waits to write, and meanwhile Ctrl-Z stops it and, continued, Ctrl-L
// draws the whole screen; once the reader reads, it completes.
TEST_F(SievoFifo, CtrlZAndCtrlLAreAnsweredWhileTheImportFifoTakesNothing) {
  std::string records;
  while (records.size() < 400000) records += ReadFile(kSample);
  Put("WORKFILE.TXT", records);
  ASSERT_EQ(::mkfifo(Path("IMPORT.TXT").c_str(), 0644), 0);
  const int reader = ::open(Path("IMPORT.TXT").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  PtySession session;
  ASSERT_TRUE(
      session.StartShell("set -m; '" + kSievo + "'; echo; echo '==STOPPED=='; fg", folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, true)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText("Processing:")) << session.Screen().Dump();
  session.WaitForQuiet();  // the FIFO is full: sievo waits to write
  session.Send("\x1A");
  ASSERT_TRUE(session.WaitForOutput("==STOPPED==")) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText("Processing:")) << session.Screen().Dump();  // drawn anew
  session.WaitForQuiet();
  const std::size_t before_redraw = session.Output().size();
  session.Send("\x0C");
  EXPECT_TRUE(session.WaitForOutput("\x1B[0m\x1B[H\x1B[2J", before_redraw));

  std::string taken;
  char bytes[65536];
  for (int reads = 0; reads < 5000; ++reads) {
    ssize_t n = ::read(reader, bytes, sizeof bytes);
    if (n == 0) break;  // sievo closed it
    if (n > 0) {
      taken.append(bytes, static_cast<std::size_t>(n));
    } else {
      session.WaitForQuiet(5, 20);  // sievo writes on
    }
  }
  ::close(reader);
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen().Dump();
  ChildOutcome scripted =
      ChildProcess(kSievo, {"WORKFILE.TXT", "SCRIPTED.TXT"}, folder_.Path()).Run();
  ASSERT_EQ(scripted.exit_code, 0);
  EXPECT_EQ(taken.size(), Get("SCRIPTED.TXT").size());
  EXPECT_TRUE(taken == Get("SCRIPTED.TXT"));
}

TEST_F(SievoFifo, ALockHeldByAnotherProgramShowsTheWaitingRowAndEscEndsTheRunWritingNothing) {
  // "flock IMPORT.TXT sleep 60" while the user answers A(ppend): the one
  // wait shows on the progress row and answers Esc, as for a FIFO.
  Put("WORKFILE.TXT", ReadFile(kSample));
  const std::string old = "old recipe\r\n";
  Put("IMPORT.TXT", old);
  int holder = ::open(Path("IMPORT.TXT").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_SH), 0);
  PtySession session;
  ASSERT_TRUE(session.Start(kSievo, {}, folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, true, "a")) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText(kWaitingForImport)) << session.Screen().Dump();
  EXPECT_EQ(session.Screen().TrimmedRow(20), kWaitingForImport);
  session.Send("\x1B");
  EXPECT_EQ(session.WaitForExit(), 1) << session.Screen().Dump();
  ExpectModesAsBefore(session);
  EXPECT_EQ(Get("IMPORT.TXT"), old);
  EXPECT_EQ(FolderNames(folder_.Path()), (std::vector<std::string>{"IMPORT.TXT", "WORKFILE.TXT"}));
  ::close(holder);
}

TEST_F(SievoFifo, AHangUpIgnoredAtTheStartStaysIgnoredOnTheScreens) {
  // Started by nohup (SIGHUP ignored): a hang-up does not end the screens.
  ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
  PtySession session;
  ASSERT_TRUE(
      session.Start("/bin/sh", {"-c", "trap '' HUP; exec '" + kSievo + "'"}, folder_.Path()));
  ASSERT_TRUE(AcceptBothNames(session, false)) << session.Screen().Dump();
  ASSERT_TRUE(session.WaitForText(kWaitingForExport)) << session.Screen().Dump();
  session.WaitForQuiet();
  ASSERT_EQ(::kill(session.Pid(), SIGHUP), 0);
  ::usleep(500000);
  const char state = ProcessStateOf(session.Pid());
  EXPECT_TRUE(state != 0 && state != 'Z') << "ended by the ignored hang-up";
  ASSERT_EQ(::kill(session.Pid(), SIGTERM), 0);
  EXPECT_EQ(session.WaitForExit(1000), 128 + SIGTERM);
  ExpectModesAsBefore(session);
  EXPECT_FALSE(Has("IMPORT.TXT"));
}

TEST_F(SievoFifo, ACrashSignalMidConversionRemovesTheTemporaryGivesTheTerminalBackAndKills) {
  // Half the export sent through a FIFO: the temporary is there, the rest
  // of the export still to come, when SIGSEGV or SIGABRT comes.
  struct Crash {
    int number;
    const char* name;
  };
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string sanitizer_options = std::string(asan != nullptr ? asan : "") +
                                        (asan != nullptr ? ":" : "") +
                                        "handle_segv=0:handle_sigbus=0:handle_abort=0";
  const std::string sample = ReadFile(kSample);
  for (const Crash& crash : {Crash{SIGSEGV, "SIGSEGV"}, Crash{SIGABRT, "SIGABRT"}}) {
    ::unlink(Path("WORKFILE.TXT").c_str());
    ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
    PtySession session;
    session.SetEnvironment("ASAN_OPTIONS", sanitizer_options);
    ASSERT_TRUE(session.Start(kSievo, {}, folder_.Path()));
    ASSERT_TRUE(AcceptBothNames(session, false)) << crash.name << session.Screen().Dump();
    int fd = OpenFifoForWriting(Path("WORKFILE.TXT"));
    ASSERT_GE(fd, 0) << crash.name;
    const std::string half = sample.substr(0, sample.size() / 2);
    ASSERT_EQ(::write(fd, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    bool temporary = false;
    for (int i = 0; i < 2000 && !temporary; ++i) {
      for (const std::string& name : FolderNames(folder_.Path())) {
        temporary = temporary || name.compare(0, 12, ".IMPORT.TXT.") == 0;
      }
      if (!temporary) ::usleep(1000);
    }
    ASSERT_TRUE(temporary) << crash.name << ": the import file is being written";
    session.WaitForQuiet();
    ASSERT_EQ(::kill(session.Pid(), crash.number), 0);
    EXPECT_EQ(session.WaitForExit(), 128 + crash.number) << crash.name;
    ::close(fd);
    ExpectModesAsBefore(session);
    EXPECT_FALSE(session.Screen().OnAlternateScreen()) << crash.name;
    std::vector<std::string> left;
    for (const std::string& name : FolderNames(folder_.Path())) {
      if (name.compare(0, 4, "core") != 0) left.push_back(name);
    }
    EXPECT_EQ(left, std::vector<std::string>{"WORKFILE.TXT"}) << crash.name;
  }
}

}  // namespace
