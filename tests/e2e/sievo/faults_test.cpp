// Fault injection around the real sievo binary: the cases both converters
// share (converter_faults_test.cpp) with the scripted mode's profile; and the
// interactive program meeting a short colour settings file, a closed standard
// input and SIGTERM in the middle of a conversion.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/all_or_nothing.hpp"
#include "tests/e2e/converter_faults.hpp"
#include "tests/e2e/shared_machine.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/terminal_modes.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";

std::string Sample() {
  return ReadFile(kSample);
}

ConverterProfile SievoProfile() {
  ConverterProfile p;
  p.name = "sievo";
  p.program = SIEVO_BIN;
  p.input = "export.mcb";
  p.output = "IMPORT.TXT";
  p.sample = Sample();
  for (int i = 0; i < 100; ++i) p.big += p.sample;  // about 200 KB of import file
  p.console = [](const std::string&, const std::string&) { return std::string(); };
  // One line for a refused name: "sievo: NAME: reason".
  p.input_refused = [](const std::string&) { return std::string(); };
  p.output_refused = [](const std::string&) { return std::string(); };
  p.cut_input_end = "";
  p.recipe_end = std::string(77, '-') + "\r\n";
  // Two writes that split a record, then the writer goes away in the middle
  // of a later one.
  p.pipe_input = p.sample;
  p.pipe_split = p.sample.size() / 3 + 5;
  p.pipe_stop = 2 * p.sample.size() / 3 + 7;
  p.cut_in_sample = p.sample.size() / 2 + 3;
  p.replace_option = "--overwrite";
  p.append_option = "--append";
  return p;
}

INSTANTIATE_TEST_SUITE_P(Sievo, ConverterFaults, testing::Values(SievoProfile()), ProfileName);
INSTANTIATE_TEST_SUITE_P(Sievo, AllOrNothing, testing::Values(SievoProfile()), ProfileName);
INSTANTIATE_TEST_SUITE_P(Sievo, SharedMachine, testing::Values(SievoProfile()), ProfileName);

class SievoFaults : public InWorkFolder<::testing::Test> {
 protected:
  SievoFaults() : InWorkFolder("sievo_faults") {}
};

TEST_F(SievoFaults, SevenByteColourFileEndsWithError100BeforeAnythingIsDrawn) {
  Put("colors.lwf", "\x0F\x01\x0E\x01\x0B\x01\x00");
  Put("WORKFILE.TXT", Sample());
  PtySession session;
  ASSERT_TRUE(session.Start(SIEVO_BIN, {}, folder_.Path()));
  EXPECT_EQ(session.WaitForExit(), 100);
  // The report, then the file and the reason in words on standard error.
  EXPECT_EQ(session.Output(),
            "Runtime error 100 at 0004:0001.\r\n"
            "sievo: colors.lwf: the file is shorter than its record\r\n");
  EXPECT_EQ(session.Screen().TrimmedRow(1), "Runtime error 100 at 0004:0001.");
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(session.Screen().TrimmedRow(row), "") << row;
  EXPECT_FALSE(Has("IMPORT.TXT"));
}

TEST_F(SievoFaults, ClosedStandardInputReadsAsEscAtTheFirstPrompt) {
  Put("WORKFILE.TXT", Sample());
  // Standard input closed, or at its end; the screen is a terminal.
  for (const char* input : {"<&-", "</dev/null"}) {
    PtySession session;
    ASSERT_TRUE(session.StartShell("'" + std::string(SIEVO_BIN) + "' " + input, folder_.Path()));
    EXPECT_EQ(session.WaitForExit(10000), 1) << input << "\n" << session.Screen().Dump();
    EXPECT_NE(session.Output().find("Name of Micro Cookbook(tm) Export File to Convert: "),
              std::string::npos)
        << "the first prompt was drawn";
    EXPECT_EQ(session.Output().find("Name of Ladlewright(tm) Import File"), std::string::npos);
    EXPECT_FALSE(Has("IMPORT.TXT"));
    EXPECT_EQ(Get("WORKFILE.TXT"), Sample());
  }
}

TEST_F(SievoFaults, StandardOutputThatIsNoTerminalIsRefusedWithExitCodeOne) {
  Put("WORKFILE.TXT", Sample());
  Put("keys", "\r\r\r");  // keys from a file are fine; the screen is what cannot go
  ChildProcess child(SIEVO_BIN, {}, folder_.Path());
  child.options.stdin_path = Path("keys");
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err,
            "sievo: standard output is not a terminal; to convert without a screen: sievo "
            "EXPORTFILE IMPORTFILE\n");
  EXPECT_FALSE(Has("IMPORT.TXT"));
}

// The process whose parent is `parent`, or -1.
pid_t ChildOf(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string stat = ReadFile(entry.path().string() + "/stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    // After the name: state, then the parent's pid.
    if (std::atoi(stat.c_str() + close + 4) == parent) return std::atoi(name.c_str());
  }
  return -1;
}

TEST_F(SievoFaults, TerminationSignalInTheMiddleOfAConversionRestoresTheTerminal) {
  // The export is a pipe that this test holds open for writing too, so that
  // sievo's opens do not wait and its reads wait for the records we send.
  ASSERT_EQ(::mkfifo(Path("WORKFILE.TXT").c_str(), 0644), 0);
  int pipe = ::open(Path("WORKFILE.TXT").c_str(), O_RDWR);
  ASSERT_GE(pipe, 0);
  PtySession session;
  ASSERT_TRUE(session.StartThenShowModes(SIEVO_BIN, {}, folder_.Path()));
  ASSERT_TRUE(session.WaitForText("...press any key to continue...")) << session.Screen().Dump();
  bool asked = false;
  for (int attempt = 0; attempt < 3 && !asked; ++attempt) {
    session.Send(" ");  // a key sent before sievo waits for one is dropped: send again
    asked = session.WaitForText("Export File to Convert", 1500);
  }
  ASSERT_TRUE(asked) << session.Screen().Dump();
  session.Send("\r");
  ASSERT_TRUE(session.WaitForText("Import File to be Created")) << session.Screen().Dump();
  session.Send("\r");

  // Records go in until the progress line shows one (it is refreshed at
  // intervals while records come).
  bool processing = false;
  const std::string record = "REC,\"Slow Soup\",\"4\"\r\nING,\"1\",\"cup\",\"\",\"stock\"\r\n";
  for (int i = 0; i < 50 && !processing; ++i) {
    ASSERT_EQ(::write(pipe, record.data(), record.size()), static_cast<ssize_t>(record.size()));
    processing = session.WaitForText("Processing: Slow Soup", 100);
  }
  ASSERT_TRUE(processing) << session.Screen().Dump();

  pid_t sievo = ChildOf(session.Pid());
  ASSERT_GT(sievo, 0);
  ASSERT_EQ(::kill(sievo, SIGTERM), 0);
  EXPECT_EQ(session.WaitForExit(), 128 + SIGTERM);
  ::close(pipe);
  ExpectTerminalModesRestored(session);
  // The cursor is shown again after the screens hid it.
  std::size_t hidden = session.Output().rfind("\x1B[?25l");
  EXPECT_TRUE(hidden == std::string::npos ||
              session.Output().find("\x1B[?25h", hidden) != std::string::npos);
  // No completion was claimed for the cut import file.
  EXPECT_FALSE(session.Screen().Contains("Conversion complete."));
}

}  // namespace
