// Fault injection around the real skimo binary: disks that fill up, folders
// and inputs that refuse, reads that fail, inputs that stop, shrink or vanish
// while they are read.  Every run must end with the message and exit code of
// its fault and never report a cut import file as a success.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/converter_child.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kEndOfFile = "End of File!\n";
const std::string kUnexpectedEnd = "Unexpected end of file, last recipe may be incomplete!\n";

std::string Sample() {
  return ReadFile(std::string(SAMPLES_DIR) + "/recipes.cc");
}

std::string Fixture(const std::string& name) {
  return ReadFile(std::string(FIXTURE_DIR) + "/batch/" + name);
}

// A recipe of `ingredients` ingredient lines: about 40 bytes of import file each.
std::string LongRecipe(int number, int ingredients) {
  std::string t = "    ***** Batch " + std::to_string(number) +
                  " *****\r\n\r\n\r\n    Categories: Big\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
  for (int i = 0; i < ingredients; ++i) t += "       1 1/2    c     rice, long grain\r\n";
  return t + "    DIRECTIONS\r\n    Cook.\r\n    *** Rec\r\n";
}

class SkimoFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTestFolder("skimo_faults");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Put(const std::string& name, const std::string& bytes) { WriteFile(Path(name), bytes); }
  std::string Get(const std::string& name) const { return ReadFile(Path(name)); }
  ConverterChild Skimo(const std::vector<std::string>& args) {
    return ConverterChild(SKIMO_BIN, args, dir_);
  }
  ChildOutcome Run(const std::vector<std::string>& args) { return Skimo(args).Run(); }

  static std::string Banner() {
    return "\nCC to LW File Conversion Utility - v1.0\n     (c) 1994 Quillfen Systems\n\n";
  }
  // The console lines of a run that opened both files.
  static std::string Console(const std::string& in, const std::string& out) {
    return Banner() + "Converting " + in + " -----> " + out + "\n\n";
  }

  std::string dir_;
};

TEST_F(SkimoFaults, StandardOutputOnAFullDiskEndsWithErrorCode101) {
  Put("in.cc", Sample());
  ConverterChild child = Skimo({"in.cc", "out.lw"});
  child.options.stdout_path = "/dev/full";
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_EQ(outcome.err, Console("in.cc", "out.lw"));
}

TEST_F(SkimoFaults, DiskFillingUpMidRunIsReportedAndNeverEndsWithEndOfFile) {
  // 40 recipes give about 140 KB of import file: the buffer goes out mid-run.
  std::string input;
  for (int i = 1; i <= 40; ++i) input += LongRecipe(i, 90);
  Put("in.cc", input);
  ConverterChild child = Skimo({"in.cc", "out.lw"});
  child.options.file_size_limit = 4096;
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 101);
  EXPECT_TRUE(outcome.out.size() >= 32 &&
              outcome.out.substr(outcome.out.size() - 32) == "Runtime error 101 at 0002:0002.\n")
      << outcome.out;
  EXPECT_EQ(outcome.out.find("End of File!"), std::string::npos);
  EXPECT_EQ(outcome.out.rfind("Batch 1 \n", 0), 0u) << "titles read so far come first";
  EXPECT_LE(Get("out.lw").size(), 4096u);
}

TEST_F(SkimoFaults, ImportFolderThatRefusesNewFilesIsAnInvalidName) {
  // sysfs takes no new files, not even from root.
  Put("in.cc", Sample());
  ChildOutcome outcome = Run({"in.cc", "/sys/out.lw"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, Banner() + "LW file name (/sys/out.lw) invalid!\n");
  EXPECT_EQ(outcome.out, "");
}

TEST_F(SkimoFaults, PermissionBitsRefuseAnInputAndAnImportFolder) {
  if (RunningAsRoot()) GTEST_SKIP() << "root passes every permission bit";
  Put("in.cc", Sample());
  Put("locked.cc", Sample());
  ASSERT_EQ(::chmod(Path("locked.cc").c_str(), 0), 0);
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0555), 0);

  ChildOutcome outcome = Run({"locked.cc", "out.lw"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, Banner() + "CC file name (locked.cc) invalid!\n");
  EXPECT_FALSE(std::filesystem::exists(Path("out.lw")));

  outcome = Run({"in.cc", "ro/out.lw"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, Banner() + "LW file name (ro/out.lw) invalid!\n");
  EXPECT_FALSE(std::filesystem::exists(Path("ro/out.lw")));
}

TEST_F(SkimoFaults, InputThatNoOneCanOpenLeavesTheImportFileAlone) {
  // A socket does not open for reading, whoever asks.
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::string path = Path("socket.cc");
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  Put("out.lw", "keep me");

  ChildOutcome outcome = Run({"socket.cc", "out.lw"});
  ::close(sock);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, Banner() + "CC file name (socket.cc) invalid!\n");
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(Get("out.lw"), "keep me");
}

TEST_F(SkimoFaults, ReadFailingAfterTheOpenIsARunTimeError) {
  // Memory at address 0 is never mapped: reading it fails with an I/O error.
  if (!std::filesystem::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem";
  ChildOutcome outcome = Run({"/proc/self/mem", "out.lw"});
  EXPECT_EQ(outcome.exit_code, 162);
  EXPECT_EQ(outcome.out, "Runtime error 162 at 0001:0002.\n");
}

TEST_F(SkimoFaults, PipeWhoseWriterStopsMidLineEndsLikeAShortFile) {
  ASSERT_EQ(::mkfifo(Path("pipe.cc").c_str(), 0644), 0);
  ConverterChild child = Skimo({"pipe.cc", "out.lw"});
  child.Start();
  int fd = OpenFifoForWriting(Path("pipe.cc"));
  ASSERT_GE(fd, 0);
  // A whole recipe and half of the next, in two writes that split a line;
  // then the writer goes away.
  std::string input = Fixture("unexpected_end.cc");
  std::size_t half = input.size() / 2 + 3;
  ASSERT_EQ(::write(fd, input.data(), half), static_cast<ssize_t>(half));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_EQ(::write(fd, input.data() + half, input.size() - half),
            static_cast<ssize_t>(input.size() - half));
  ::close(fd);
  ChildOutcome outcome = child.Wait();
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(outcome.out, "Tea \nHalf Recipe \n" + kUnexpectedEnd + kEndOfFile);
  EXPECT_EQ(Get("out.lw"), Fixture("unexpected_end.expected.lw"));
}

// A large input, and the point inside a recipe after `offset` where it is cut.
struct CutInput {
  std::string bytes;
  std::size_t Cut(long offset) const {
    std::size_t copy = Sample().size();
    return (static_cast<std::size_t>(offset) / copy + 2) * copy + 700;  // in "Apple Crumble"
  }
};

TEST_F(SkimoFaults, InputTruncatedWhileReadEndsAtTheCutAsAShortFileWould) {
  CutInput input;
  for (int i = 0; i < 3000; ++i) input.bytes += Sample();  // 10 MB
  for (int attempt = 0; attempt < 5; ++attempt) {
    Put("in.cc", input.bytes);
    ConverterChild child = Skimo({"in.cc", "out.lw"});
    child.Start();
    int fd = child.StopWhenOpen(Path("in.cc"));
    std::size_t cut = fd < 0 ? input.bytes.size() : input.Cut(child.OffsetOf(fd));
    if (cut >= input.bytes.size()) {
      child.Continue();
      child.Wait();
      continue;  // it had read nearly all already: try again
    }
    ASSERT_EQ(::truncate(Path("in.cc").c_str(), static_cast<off_t>(cut)), 0);
    child.Continue();
    ChildOutcome outcome = child.Wait();

    Put("short.cc", input.bytes.substr(0, cut));
    ChildOutcome short_run = Run({"short.cc", "short.lw"});
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(short_run.exit_code, 0);
    EXPECT_EQ(outcome.out, short_run.out);
    EXPECT_TRUE(outcome.out.size() > kUnexpectedEnd.size() + kEndOfFile.size() &&
                outcome.out.substr(outcome.out.size() - kUnexpectedEnd.size() -
                                   kEndOfFile.size()) == kUnexpectedEnd + kEndOfFile);
    EXPECT_TRUE(Get("out.lw") == Get("short.lw")) << "the import file differs from the cut input's";
    return;
  }
  GTEST_SKIP() << "skimo read the whole input before it could be stopped, five times";
}

TEST_F(SkimoFaults, InputDeletedWhileReadIsStillConvertedToItsEnd) {
  std::string input;
  for (int i = 0; i < 3000; ++i) input += Sample();
  Put("whole.cc", input);
  ChildOutcome whole = Run({"whole.cc", "whole.lw"});
  ASSERT_EQ(whole.exit_code, 0);
  for (int attempt = 0; attempt < 5; ++attempt) {
    Put("in.cc", input);
    ConverterChild child = Skimo({"in.cc", "out.lw"});
    child.Start();
    if (child.StopWhenOpen(Path("in.cc")) < 0) {
      child.Wait();
      continue;  // it ended before it could be stopped: try again
    }
    ASSERT_EQ(::unlink(Path("in.cc").c_str()), 0);
    child.Continue();
    ChildOutcome outcome = child.Wait();
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.out, whole.out);
    EXPECT_TRUE(Get("out.lw") == Get("whole.lw"))
        << "the import file differs from the whole input's";
    return;
  }
  GTEST_SKIP() << "skimo read the whole input before it could be stopped, five times";
}

}  // namespace
