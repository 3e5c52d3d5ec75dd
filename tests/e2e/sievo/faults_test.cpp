// Fault injection around the real sievo binary.  The scripted mode meets
// disks that fill up, folders and inputs that refuse, reads that fail and
// inputs that stop, shrink or vanish while read; the interactive program a
// short colour settings file, a closed standard input and SIGTERM in the
// middle of a conversion.  Every run must end with the message and exit
// code of its fault and never report a cut import file as a success.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/converter_child.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kSample = std::string(SAMPLES_DIR) + "/recipes.mcb";
const std::string kEndLine = std::string(77, '-') + "\r\n";

std::string Sample() {
  return ReadFile(kSample);
}

class SievoFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestFolder("sievo_faults");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) { WriteFile(Path(name), bytes); }
  std::string Get(const std::string& name) const { return ReadFile(Path(name)); }
  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }
  ConverterChild Sievo(const std::vector<std::string>& args) {
    return ConverterChild(SIEVO_BIN, args, dir_);
  }
  ChildOutcome Run(const std::vector<std::string>& args) { return Sievo(args).Run(); }

  std::string dir_;
};

// ---------------------------------------------------------------- scripted mode

TEST_F(SievoFaults, DiskFillingUpMidRunEndsWithTheRunTimeErrorReport) {
  std::string input;
  for (int i = 0; i < 100; ++i) input += Sample();  // about 200 KB of import file
  Put("export.mcb", input);
  ConverterChild child = Sievo({"export.mcb", "IMPORT.TXT"});
  child.options.file_size_limit = 4096;
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_EQ(outcome.out, "Runtime error 101 at 0002:0002.\n");
  EXPECT_LE(Get("IMPORT.TXT").size(), 4096u);
}

TEST_F(SievoFaults, ImportFileThatCannotBeCreatedIsNamed) {
  // sysfs takes no new files, not even from root; a file is no folder.
  Put("export.mcb", Sample());
  for (const std::string name : {"/sys/IMPORT.TXT", "export.mcb/IMPORT.TXT"}) {
    ChildOutcome outcome = Run({"export.mcb", name});
    EXPECT_EQ(outcome.exit_code, 1) << name;
    EXPECT_EQ(outcome.err, "File " + name + " cannot be created\n");
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_EQ(Get("export.mcb"), Sample());
}

TEST_F(SievoFaults, PermissionBitsRefuseAnExportFileAndAnImportFolder) {
  if (RunningAsRoot()) GTEST_SKIP() << "root passes every permission bit";
  Put("export.mcb", Sample());
  Put("locked.mcb", Sample());
  ASSERT_EQ(::chmod(Path("locked.mcb").c_str(), 0), 0);
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0555), 0);

  ChildOutcome outcome = Run({"locked.mcb", "IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "File locked.mcb not found\n");
  EXPECT_FALSE(Exists("IMPORT.TXT"));

  outcome = Run({"export.mcb", "ro/IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "File ro/IMPORT.TXT cannot be created\n");
  EXPECT_FALSE(Exists("ro/IMPORT.TXT"));
}

TEST_F(SievoFaults, ExportFileThatNoOneCanOpenCreatesNothing) {
  // A socket does not open for reading, whoever asks.
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string path = Path("socket.mcb");
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  ChildOutcome outcome = Run({"socket.mcb", "IMPORT.TXT"});
  ::close(sock);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, "File socket.mcb not found\n");
  EXPECT_FALSE(Exists("IMPORT.TXT"));
}

TEST_F(SievoFaults, ReadFailingAfterTheOpenIsARunTimeError) {
  // Memory at address 0 is never mapped: reading it fails with an I/O error.
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  ChildOutcome outcome = Run({"/proc/self/mem", "IMPORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 162);
  EXPECT_EQ(outcome.out, "Runtime error 162 at 0001:0002.\n");
}

TEST_F(SievoFaults, PipeWhoseWriterStopsMidRecordEndsLikeAShortFile) {
  ASSERT_EQ(::mkfifo(Path("pipe.mcb").c_str(), 0644), 0);
  ConverterChild child = Sievo({"pipe.mcb", "IMPORT.TXT"});
  child.Start();
  int fd = OpenFifoForWriting(Path("pipe.mcb"));
  ASSERT_GE(fd, 0);
  // Two writes that split a record, then the writer goes away in the middle
  // of a later one.
  std::string input = Sample();
  std::size_t first = input.size() / 3 + 5;
  std::size_t stop = 2 * input.size() / 3 + 7;
  ASSERT_EQ(::write(fd, input.data(), first), static_cast<ssize_t>(first));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::write(fd, input.data() + first, stop - first), static_cast<ssize_t>(stop - first));
  ::close(fd);
  ChildOutcome outcome = child.Wait();

  Put("short.mcb", input.substr(0, stop));
  ChildOutcome short_run = Run({"short.mcb", "SHORT.TXT"});
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(short_run.exit_code, 0);
  std::string import_file = Get("IMPORT.TXT");
  EXPECT_EQ(import_file, Get("SHORT.TXT"));
  EXPECT_TRUE(import_file.size() > kEndLine.size() &&
              import_file.substr(import_file.size() - kEndLine.size()) == kEndLine);
}

// Runs sievo on a large export and stops it once it reads; `act` does its
// fault to the stopped run and gives the bytes a regular run should see.
// Gives false when every try ended before it could be stopped.
template <typename Act>
bool FaultWhileRead(const std::string& input, const std::string& dir, Act act) {
  for (int attempt = 0; attempt < 5; ++attempt) {
    WriteFile(dir + "/export.mcb", input);
    ConverterChild child(SIEVO_BIN, {"export.mcb", "IMPORT.TXT"}, dir);
    child.Start();
    int fd = child.StopWhenOpen(dir + "/export.mcb");
    std::string seen;
    if (fd < 0 || !act(child.OffsetOf(fd), seen)) {
      child.Continue();
      child.Wait();
      continue;
    }
    child.Continue();
    ChildOutcome outcome = child.Wait();

    WriteFile(dir + "/regular.mcb", seen);
    ConverterChild regular(SIEVO_BIN, {"regular.mcb", "REGULAR.TXT"}, dir);
    ChildOutcome regular_run = regular.Run();
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out + outcome.err, "");
    EXPECT_EQ(regular_run.exit_code, 0);
    std::string import_file = ReadFile(dir + "/IMPORT.TXT");
    EXPECT_TRUE(import_file == ReadFile(dir + "/REGULAR.TXT"))
        << "the import file differs from that of the bytes read";
    EXPECT_TRUE(import_file.size() > kEndLine.size() &&
                import_file.substr(import_file.size() - kEndLine.size()) == kEndLine);
    return true;
  }
  return false;
}

TEST_F(SievoFaults, ExportTruncatedWhileReadEndsAtTheCutAsAShortFileWould) {
  std::string input;
  for (int i = 0; i < 7000; ++i) input += Sample();  // 10 MB
  const std::string dir = dir_;
  bool done = FaultWhileRead(input, dir, [&](long offset, std::string& seen) {
    // Past what was read already, in the middle of a record.
    std::size_t cut = (static_cast<std::size_t>(offset) / Sample().size() + 2) * Sample().size() +
                      Sample().size() / 2 + 3;
    if (cut >= input.size()) return false;
    if (::truncate((dir + "/export.mcb").c_str(), static_cast<off_t>(cut)) != 0) return false;
    seen = input.substr(0, cut);
    return true;
  });
  if (!done) GTEST_SKIP() << "sievo read the whole export before it could be stopped, five times";
}

TEST_F(SievoFaults, ExportDeletedWhileReadIsStillConvertedToItsEnd) {
  std::string input;
  for (int i = 0; i < 7000; ++i) input += Sample();
  const std::string dir = dir_;
  bool done = FaultWhileRead(input, dir, [&](long, std::string& seen) {
    if (::unlink((dir + "/export.mcb").c_str()) != 0) return false;
    seen = input;
    return true;
  });
  if (!done) GTEST_SKIP() << "sievo read the whole export before it could be stopped, five times";
}

// ---------------------------------------------------------------- interactive program

TEST_F(SievoFaults, SevenByteColourFileEndsWithError100BeforeAnythingIsDrawn) {
  Put("colors.lwf", "\x0F\x01\x0E\x01\x0B\x01\x00");
  Put("WORKFILE.TXT", Sample());
  PtySession session;
  ASSERT_TRUE(session.Start(SIEVO_BIN, {}, dir_));
  EXPECT_EQ(session.WaitForExit(), 100);
  EXPECT_EQ(session.Output(), "Runtime error 100 at 0004:0001.\r\n");
  EXPECT_EQ(session.Screen().TrimmedRow(1), "Runtime error 100 at 0004:0001.");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(session.Screen().TrimmedRow(row), "") << row;
  EXPECT_FALSE(Exists("IMPORT.TXT"));
}

TEST_F(SievoFaults, ClosedStandardInputReadsAsEscAtTheFirstPrompt) {
  Put("WORKFILE.TXT", Sample());
  for (bool closed : {true, false}) {
    ConverterChild child = Sievo({});
    child.options.close_stdin = closed;  // else /dev/null: an input at its end
    child.options.timeout_ms = 10000;
    ChildOutcome outcome = child.Run();
    EXPECT_FALSE(outcome.timed_out) << "sievo waited on a closed input";
    EXPECT_EQ(outcome.exit_code, 1) << closed;
    EXPECT_NE(outcome.out.find("Name of Micro Cookbook(tm) Export File to Convert: "),
              std::string::npos)
        << "the first prompt was drawn";
    EXPECT_EQ(outcome.out.find("Name of Ladlewright(tm) Import File"), std::string::npos);
    EXPECT_FALSE(Exists("IMPORT.TXT"));
    EXPECT_EQ(Get("WORKFILE.TXT"), Sample());
  }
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
  ASSERT_TRUE(session.StartThenShowModes(SIEVO_BIN, {}, dir_));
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
  ASSERT_FALSE(session.ModesText().empty()) << session.Output();
  for (const char* mode : {"icanon", "echo", "isig", "iexten", "icrnl", "ixon", "opost"}) {
    EXPECT_TRUE(session.ModeSet(mode)) << mode << " not restored:\n" << session.ModesText();
  }
  // The cursor is shown again after the screens hid it.
  std::size_t hidden = session.Output().rfind("\x1B[?25l");
  EXPECT_TRUE(hidden == std::string::npos ||
              session.Output().find("\x1B[?25h", hidden) != std::string::npos);
  // No completion was claimed for the cut import file.
  EXPECT_FALSE(session.Screen().Contains("Conversion complete."));
}

}  // namespace
