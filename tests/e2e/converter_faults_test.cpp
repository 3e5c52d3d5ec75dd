// The fault cases both converters share (see converter_faults.hpp); each
// program's faults_test.cpp runs them with its own profile.
#include "tests/e2e/converter_faults.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

namespace {

const std::string kReport101 = "Runtime error 101 at 0002:0002.\n";
const std::string kReport162 = "Runtime error 162 at 0001:0002.\n";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// `stem` with the file name extension of `like` ("locked" and "in.cc": "locked.cc").
std::string NamedLike(const std::string& stem, const char* like) {
  const char* dot = std::strrchr(like, '.');
  return dot != nullptr ? stem + dot : stem;
}

// A copy of `sample` over and over, about 10 MB: more than a read takes.
std::string TenMegabytes(const std::string& sample) {
  std::string input;
  while (input.size() < 10'000'000) input += sample;
  return input;
}

}  // namespace

TEST_P(ConverterFaults, FileSizeLimitMidRunIsAFullDiskWithTheReportAndNothingLeftOnDisk) {
  const ConverterProfile& p = GetParam();
  Put(p.input, p.big);
  ChildProcess child(p.program, {p.input, p.output}, folder_.Path());
  child.options.file_size_limit = 4096;
  ChildOutcome outcome = child.Run();
  EXPECT_EQ(outcome.exit_code, 101);
  ASSERT_TRUE(EndsWith(outcome.out, kReport101)) << outcome.out;
  // Before the report only what the run had shown so far, never its last line.
  std::string before = outcome.out.substr(0, outcome.out.size() - kReport101.size());
  EXPECT_EQ(p.big_titles.compare(0, before.size(), before), 0) << before;
  EXPECT_TRUE(before.empty() || before.back() == '\n') << before;
  if (!p.big_titles.empty()) {
    EXPECT_FALSE(before.empty()) << "titles read so far come first";
  }
  // Standard output went to a file, so standard error says it too.
  EXPECT_EQ(outcome.err,
            p.console(p.input, p.output) + EchoLine(p, kReport101, p.output, "File too large"));
  // Nothing of the cut run stays on disk: no import file, no temporary.
  EXPECT_EQ(FolderNames(folder_.Path()), std::vector<std::string>{p.input});
}

TEST_P(ConverterFaults, ImportFileThatCannotBeCreatedIsNamed) {
  // sysfs takes no new files, not even from root; a file is no folder.
  const ConverterProfile& p = GetParam();
  Put(p.input, p.sample);
  const std::string sys_name = "/sys/" + std::string(p.output);
  const std::string in_file = p.input + std::string("/") + p.output;
  for (const auto& [name, reason] : std::vector<std::pair<std::string, std::string>>{
           {sys_name, "Permission denied"}, {in_file, "Not a directory"}}) {
    ChildOutcome outcome = Run({p.input, name});
    EXPECT_EQ(outcome.exit_code, 1) << name;
    EXPECT_EQ(outcome.err, p.output_refused(name) + ReasonLine(p, name, reason));
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_EQ(Get(p.input), p.sample);
}

TEST_P(ConverterFaults, PermissionBitsRefuseAnInputAndAnImportFolder) {
  ReadableByOthers files;  // for the user the program runs as
  // The program runs as an unprivileged user, whom the bits bind even when
  // the tests run as root; the work folder lets that user in.
  const ConverterProfile& p = GetParam();
  const std::string locked = NamedLike("locked", p.input);
  Put(p.input, p.sample);
  Put(locked, p.sample);
  ASSERT_EQ(::chmod(Path(locked).c_str(), 0), 0);
  ASSERT_EQ(::mkdir(Path("ro").c_str(), 0555), 0);
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0777), 0);
  auto run = [&](const std::vector<std::string>& args) {
    ChildProcess child(p.program, args, folder_.Path());
    child.options.unprivileged = true;
    return child.Run();
  };

  ChildOutcome outcome = run({locked, p.output});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, p.input_refused(locked) + ReasonLine(p, locked, "Permission denied"));
  EXPECT_FALSE(Has(p.output));

  const std::string in_ro = std::string("ro/") + p.output;
  outcome = run({p.input, in_ro});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, p.output_refused(in_ro) + ReasonLine(p, in_ro, "Permission denied"));
  EXPECT_FALSE(Has(in_ro));

  // The same user converts where the bits let it, so the refusals above
  // were the bits' doing.
  outcome = run({p.input, p.output});
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  struct stat made;
  ASSERT_EQ(::stat(Path(p.output).c_str(), &made), 0);
  EXPECT_EQ(made.st_uid, ::geteuid() == 0 ? kUnprivilegedUid : ::geteuid()) << "whose run it was";
}

TEST_P(ConverterFaults, InputThatNoOneCanOpenCreatesNothingAndLeavesAnImportFileAlone) {
  // A socket does not open for reading, whoever asks.
  const ConverterProfile& p = GetParam();
  int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string name = NamedLike("socket", p.input);
  std::string path = Path(name);
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  ChildOutcome outcome = Run({name, p.output});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, p.input_refused(name) + ReasonLine(p, name, "No such device or address"));
  EXPECT_EQ(outcome.out, "");
  EXPECT_FALSE(Has(p.output));

  Put(p.output, "keep me");
  outcome = Run({name, p.output});
  ::close(sock);
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_EQ(outcome.err, p.input_refused(name) + ReasonLine(p, name, "No such device or address"));
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(Get(p.output), "keep me");
}

TEST_P(ConverterFaults, ReadFailingAfterTheOpenIsARunTimeErrorOnStandardOutput) {
  // Memory at address 0 is never mapped: reading it fails with an I/O error.
  const ConverterProfile& p = GetParam();
  ASSERT_TRUE(Exists("/proc/self/mem"));
  ChildOutcome outcome = Run({"/proc/self/mem", p.output});
  EXPECT_EQ(outcome.exit_code, 162);
  EXPECT_EQ(outcome.out, kReport162);
  // The report itself is not on standard error: only the echo with its reason.
  EXPECT_EQ(outcome.err, p.console("/proc/self/mem", p.output) +
                             EchoLine(p, kReport162, "/proc/self/mem", "Input/output error"));
}

TEST_P(ConverterFaults, PipeWhoseWriterStopsMidRecordEndsLikeAShortFile) {
  const ConverterProfile& p = GetParam();
  ASSERT_EQ(::mkfifo(Path(p.input).c_str(), 0644), 0);
  ChildProcess child(p.program, {p.input, p.output}, folder_.Path());
  child.Start();
  int fd = OpenFifoForWriting(Path(p.input));
  ASSERT_GE(fd, 0);
  // Two writes that split a line, then the writer goes away.
  const std::string& input = p.pipe_input;
  ASSERT_EQ(::write(fd, input.data(), p.pipe_split), static_cast<ssize_t>(p.pipe_split));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::size_t rest = p.pipe_stop - p.pipe_split;
  ASSERT_EQ(::write(fd, input.data() + p.pipe_split, rest), static_cast<ssize_t>(rest));
  ::close(fd);
  ChildOutcome outcome = child.Wait();

  // The same bytes from a plain file, under the same names.
  ASSERT_EQ(::mkdir(Path("short").c_str(), 0755), 0);
  WriteFile(Path("short/" + std::string(p.input)), input.substr(0, p.pipe_stop));
  ChildOutcome short_run = ChildProcess(p.program, {p.input, p.output}, Path("short")).Run();
  EXPECT_EQ(outcome.exit_code, 0);
  EXPECT_EQ(short_run.exit_code, 0);
  EXPECT_EQ(outcome.out, short_run.out);
  EXPECT_TRUE(EndsWith(outcome.out, p.cut_input_end)) << outcome.out;
  EXPECT_EQ(outcome.err, p.console(p.input, p.output));
  std::string import_file = Get(p.output);
  EXPECT_PRED_FORMAT2(SameBytes, import_file, Get("short/" + std::string(p.output)));
  EXPECT_TRUE(EndsWith(import_file, p.recipe_end));
}

// Runs the converter on a large input and stops it once it reads; `act`
// does its fault to the stopped run and gives the bytes a regular run should
// see.  The run must then end as that regular run does.  Gives false when
// every try ended before it could be stopped.
template <typename Act>
bool FaultWhileRead(const ConverterProfile& p, const std::string& dir, const std::string& input,
                    const std::string& output_end, Act act) {
  const std::string in_path = dir + "/" + p.input;
  for (int attempt = 0; attempt < 5; ++attempt) {
    WriteFile(in_path, input);
    ChildProcess child(p.program, {p.input, p.output}, dir);
    child.Start();
    int fd = child.StopWhenOpen(in_path);
    std::string seen;
    if (fd < 0 || !act(child.OffsetOf(fd), in_path, seen)) {
      child.Continue();
      child.Wait();
      continue;
    }
    child.Continue();
    ChildOutcome outcome = child.Wait();

    const std::string regular = dir + "/regular";
    EXPECT_EQ(::mkdir(regular.c_str(), 0755), 0);
    WriteFile(regular + "/" + p.input, seen);
    ChildOutcome regular_run = ChildProcess(p.program, {p.input, p.output}, regular).Run();
    EXPECT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(regular_run.exit_code, 0);
    EXPECT_EQ(outcome.out, regular_run.out);
    EXPECT_TRUE(EndsWith(outcome.out, output_end)) << outcome.out;
    EXPECT_EQ(outcome.err, p.console(p.input, p.output));
    std::string import_file = ReadFile(dir + "/" + p.output);
    EXPECT_PRED_FORMAT2(SameBytes, import_file, ReadFile(regular + "/" + p.output));
    EXPECT_TRUE(EndsWith(import_file, p.recipe_end));
    return true;
  }
  return false;
}

TEST_P(ConverterFaults, InputTruncatedWhileReadEndsAtTheCutAsAShortFileWould) {
  const ConverterProfile& p = GetParam();
  const std::string input = TenMegabytes(p.sample);
  const std::size_t copy = p.sample.size();
  bool done = FaultWhileRead(
      p, folder_.Path(), input, p.cut_input_end,
      [&](long offset, const std::string& path, std::string& seen) {
        // Past what was read already, in the middle of a recipe.
        std::size_t cut = (static_cast<std::size_t>(offset) / copy + 2) * copy + p.cut_in_sample;
        if (cut >= input.size()) return false;
        if (::truncate(path.c_str(), static_cast<off_t>(cut)) != 0) {
          return false;
        }
        seen = input.substr(0, cut);
        return true;
      });
  if (!done) GTEST_SKIP() << "the whole input was read before it could be stopped, five times";
}

TEST_P(ConverterFaults, InputDeletedWhileReadIsStillConvertedToItsEnd) {
  const ConverterProfile& p = GetParam();
  const std::string input = TenMegabytes(p.sample);
  bool done = FaultWhileRead(p, folder_.Path(), input, "",
                             [&](long, const std::string& path, std::string& seen) {
                               if (::unlink(path.c_str()) != 0) return false;
                               seen = input;
                               return true;
                             });
  if (!done) GTEST_SKIP() << "the whole input was read before it could be stopped, five times";
}
