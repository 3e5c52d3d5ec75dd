// The all-or-nothing cases both converters share (see all_or_nothing.hpp).
#include "tests/e2e/all_or_nothing.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/failing_call.hpp"
#include "tests/support/line_diff.hpp"
#include "tests/support/test_files.hpp"

namespace {

// The order matters: several tests below take kScenarios[0] for a free name and kScenarios[1] for
// a plain old file to replace, so a new entry belongs at the end.
const Scenario kScenarios[] = {
    {"a new name", Before::kNothing},
    {"an old file replaced", Before::kFile},
    {"a link to an old file", Before::kLinkToFile},
    {"an old file added to", Before::kFileToAddTo},
    {"a new name added to", Before::kNothingToAddTo},
};

// A bare name, because it also serves as the text of the symbolic link, and a relative link is
// resolved from the folder the link stands in.
const char* const kTarget = "target.lw";
// 12 bytes of the first line and 79 of the second make 91. It has to stand before kOldFileToAddTo,
// which copies it while the file's constants are initialized in order.
const std::string kOldFile = "old recipe\r\n" + std::string(77, '-') + "\r\n";
// An old file to add to ends in Ctrl-Z marks, which the run writes over.
const std::string kOldFileToAddTo = kOldFile + std::string(3000, '\x1A');

// Both sides of a comparison pass through here, so a name that begins with "core" is invisible to
// these tests. The lists are later compared as vectors, so the order of the names counts as well.
std::vector<std::string> NamesWithoutCores(const std::string& dir) {
  std::vector<std::string> names;
  for (const std::string& name : FolderNames(dir)) {
    if (name.compare(0, 4, "core") != 0) names.push_back(name);  // SIGQUIT's, where cores are kept
  }
  return names;
}

// Taken before and after a run, and compared by SameDisk. It looks at the output twice, once as a
// name and once as the file the name leads to, so a link replaced by a plain file with the right
// bytes still shows.
Disk Look(const std::string& dir, const ConverterProfile& p) {
  Disk disk;
  disk.names = NamesWithoutCores(dir);
  const std::string output = dir + "/" + p.output;
  struct stat st;
  // lstat looks at the name itself and does not follow a link. Its result is tested first, since
  // st holds nothing to read when the call fails.
  disk.output_is_link = ::lstat(output.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  // stat follows the link, so mode and bytes are those of the target. With no file there, or a
  // link that leads nowhere, has_file stays false, the mode 0 and the bytes empty.
  if (::stat(output.c_str(), &st) == 0) {
    disk.has_file = true;
    // Keeps the permission, set-user-ID, set-group-ID and sticky bits and drops the file type, so
    // the value compares directly with what chmod was given.
    disk.mode = st.st_mode & 07777;
    disk.bytes = ReadFile(output);
  }
  return disk;
}

// A predicate formatter for EXPECT_PRED_FORMAT2, which passes the texts of the two arguments ahead
// of their values. Names are judged first, then the link, then presence and mode, so a temporary
// left behind is reported ahead of any difference in bytes.
testing::AssertionResult SameDisk(const char* actual_text, const char* expected_text,
                                  const Disk& actual, const Disk& expected) {
  testing::AssertionResult bytes =
      SameBytes(actual_text, expected_text, actual.bytes, expected.bytes);
  if (actual.names != expected.names) {
    std::string listed;
    for (const std::string& name : actual.names) listed += " " + name;
    return testing::AssertionFailure() << actual_text << " holds" << listed;
  }
  if (actual.output_is_link != expected.output_is_link) {
    return testing::AssertionFailure() << actual_text << ": the link is gone";
  }
  // A file present on one side alone is reported here too, and the missing one then shows as mode
  // 0.
  if (actual.has_file != expected.has_file || actual.mode != expected.mode) {
    return testing::AssertionFailure() << actual_text << ": mode " << std::oct << actual.mode
                                       << " instead of " << expected.mode;
  }
  return bytes;
}

}  // namespace

std::vector<Scenario> AllOrNothing::Scenarios() const {
  std::vector<Scenario> all;
  for (const Scenario& s : kScenarios) {
    const bool adds = s.before == Before::kFileToAddTo || s.before == Before::kNothingToAddTo;
    // A null append_option marks a program that cannot add to a file. Leaving those scenarios out
    // here is also what keeps Arguments from making a string of the null pointer.
    if (!adds || GetParam().append_option != nullptr) {
      all.push_back(s);
    }
  }
  return all;
}

std::string AllOrNothing::Arrange(const Scenario& scenario, const std::string& input, bool fifo) {
  const ConverterProfile& p = GetParam();
  // The counter goes up before use, giving run1, run2 and so on within one test. No run sees what
  // an earlier one left, and mkdir would fail on a name used twice.
  const std::string dir = Path("run" + std::to_string(++runs_));
  EXPECT_EQ(::mkdir(dir.c_str(), 0755), 0);
  if (fifo) {
    // In this case `input` is not used: the test itself writes the export into the FIFO once the
    // program is running.
    EXPECT_EQ(::mkfifo((dir + "/" + p.input).c_str(), 0644), 0);
  } else {
    WriteFile(dir + "/" + p.input, input);
  }
  const std::string output = dir + "/" + p.output;
  switch (scenario.before) {
    case Before::kNothing:
    case Before::kNothingToAddTo:
      break;
    case Before::kFile:
      WriteFile(output, kOldFile);
      // The mode is set by chmod because the one given at creation is cut by the umask. 0640 here
      // and 0604 for the link's target are unlike the common 0644, so a file made anew without
      // copying the old mode is noticed.
      EXPECT_EQ(::chmod(output.c_str(), 0640), 0);
      break;
    case Before::kLinkToFile:
      WriteFile(dir + "/" + kTarget, kOldFile);
      EXPECT_EQ(::chmod((dir + "/" + kTarget).c_str(), 0604), 0);
      EXPECT_EQ(::symlink(kTarget, output.c_str()), 0);
      break;
    case Before::kFileToAddTo:
      WriteFile(output, kOldFileToAddTo);
      EXPECT_EQ(::chmod(output.c_str(), 0640), 0);
      break;
  }
  return dir;
}

// The output name comes last in every scenario; the /proc test relies on that when it overwrites
// the last argument.
std::vector<std::string> AllOrNothing::Arguments(const Scenario& scenario) const {
  const ConverterProfile& p = GetParam();
  std::vector<std::string> args;
  // The append option is given even when there is no file yet. A scenario of this kind must come
  // from Scenarios(), which has checked that the option exists.
  if (scenario.before == Before::kFileToAddTo || scenario.before == Before::kNothingToAddTo) {
    args.push_back(p.append_option);
  } else if (scenario.before != Before::kNothing && p.replace_option != nullptr) {
    args.push_back(p.replace_option);
  }
  args.push_back(p.input);
  args.push_back(p.output);
  return args;
}

// The yardstick is the program's own undisturbed result, so these tests show that a result is
// complete, not that its contents are right. It uses up a run folder of its own and leaves the
// caller's untouched.
Disk AllOrNothing::Whole(const Scenario& scenario, const std::string& input) {
  const std::string dir = Arrange(scenario, input);
  ChildOutcome outcome = ChildProcess(GetParam().program, Arguments(scenario), dir).Run();
  EXPECT_EQ(outcome.exit_code, 0) << scenario.name << ": " << outcome.err;
  return Look(dir, GetParam());
}

namespace {

// The run ended either with success and the whole result, or with a failure
// and the folder as it was.
void ExpectWholeOrUntouched(const ChildOutcome& outcome, const Disk& after, const Disk& before,
                            const Disk& whole, const std::string& what) {
  // The exit code alone decides which state is demanded. A run that reports success over the old
  // file fails the test, and so does one that reports failure after putting the new file in place.
  if (outcome.exit_code == 0) {
    EXPECT_PRED_FORMAT2(SameDisk, after, whole) << what;
  } else {
    EXPECT_PRED_FORMAT2(SameDisk, after, before) << what << ", exit code " << outcome.exit_code;
  }
}

TEST_P(AllOrNothing, FileSizeLimitAtManySizesLeavesTheWholeFileOrTheOldOne) {
  const ConverterProfile& p = GetParam();
  for (const Scenario& scenario : Scenarios()) {
    const Disk whole = Whole(scenario, p.big);
    const long size = static_cast<long>(whole.bytes.size());
    int failed = 0;
    // The fixed limits lie on and around block sizes such as 4096 and 65536. The last three lie
    // around the size of the whole file: one byte too few, just enough, and one to spare.
    for (long limit : {0L, 1L, 80L, 1000L, 4095L, 4096L, 65535L, 65536L, 65537L, 100000L, 131072L,
                       size - 1, size, size + 1}) {
      const std::string dir = Arrange(scenario, p.big);
      const Disk before = Look(dir, p);
      ChildProcess child(p.program, Arguments(scenario), dir);
      child.options.file_size_limit = limit;
      ChildOutcome outcome = child.Run();
      const std::string what = std::string(scenario.name) + ", limit " + std::to_string(limit);
      if (outcome.exit_code != 0) {
        ++failed;
        EXPECT_EQ(outcome.exit_code, 101) << what;
      }
      ExpectWholeOrUntouched(outcome, Look(dir, p), before, whole, what);
    }
    // Ten of the fourteen limits are at most 100000, so a result longer than that gives at least
    // ten failures. The limits `size` and `size + 1` leave room for the whole file.
    EXPECT_GE(failed, 10) << scenario.name << ": the limits below the file's size all fail";
  }
}

TEST_P(AllOrNothing, AnIoErrorOrAFullDiskAtEachReadWriteAndCloseLeavesTheWholeFileOrTheOldOne) {
  const ConverterProfile& p = GetParam();
  const std::string mark = folder_.Path() + ".failed";  // beside the work folder, not in it
  for (const Scenario& scenario : Scenarios()) {
    const Disk whole = Whole(scenario, p.big);
    for (const char* call : {"read", "write", "close"}) {
      for (int error : {EIO, ENOSPC}) {
        int failed_runs = 0;
        // Each turn fails a later call: the first, the second and so on, every time in a fresh
        // folder. The loop normally ends at the break below, when the run makes fewer than `at`
        // such calls; 200 is the upper bound.
        for (int at = 1; at < 200; ++at) {
          const std::string dir = Arrange(scenario, p.big);
          const Disk before = Look(dir, p);
          ::unlink(mark.c_str());
          ChildOutcome outcome;
          {
            // The inner block confines the failure to this one run; it is over before the test
            // looks at the mark and reads the folder.
            FailingCall failing(call, at, error, mark);
            outcome = ChildProcess(p.program, Arguments(scenario), dir).Run();
          }
          const bool failed_once = Exists(mark);
          const std::string what = std::string(scenario.name) + ", " + call + " " +
                                   std::to_string(at) + " failing with errno " +
                                   std::to_string(error);
          ExpectWholeOrUntouched(outcome, Look(dir, p), before, whole, what);
          // Without the mark no call was failed, so this was an ordinary run and has to succeed.
          // With the mark either outcome is allowed, as long as the folder agrees with the exit
          // code.
          if (!failed_once) {
            EXPECT_EQ(outcome.exit_code, 0) << what << ": " << outcome.err;
            break;  // the run made fewer such calls
          }
          if (outcome.exit_code != 0) {
            ++failed_runs;
            // "End of File!" promises a whole import file.
            EXPECT_EQ(outcome.out.find("End of File!"), std::string::npos) << what;
          }
        }
        // Guards against a test that proves nothing: if every failed call still ended in success,
        // the old-file half of the promise would never have been tried.
        EXPECT_GT(failed_runs, 0) << scenario.name << ", " << call << ": some failure ends the run";
      }
    }
  }
  ::unlink(mark.c_str());
}

// Writes `bytes` into the non-blocking FIFO `fd` while the reader takes them.
bool FeedFifo(int fd, const std::string& bytes) {
  std::size_t done = 0;
  // `wait` counts the idle rounds and is not reset by progress, so the pauses add up to about five
  // seconds at least before giving up, however long the data is.
  for (int wait = 0; done < bytes.size() && wait < 5000;) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else {
      // EAGAIN means the pipe is full and the reader has yet to catch up. Any other error ends the
      // feeding at once.
      if (n < 0 && errno != EAGAIN) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ++wait;
    }
  }
  return done == bytes.size();
}

// True once the run has written into its folder: a file that was not there
// before (the temporary) holds bytes, or the file added to has changed.
bool WaitForWrittenBytes(const std::string& dir, const Disk& before, const ConverterProfile& p) {
  for (int i = 0; i < 5000; ++i) {
    for (const std::string& name : FolderNames(dir)) {
      bool known = false;
      for (const std::string& old : before.names) known = known || old == name;
      // A new file that is still empty does not count, since the run may have just created it.
      // Testing `known` first also keeps ReadFile away from the input FIFO, which was there before
      // and whose bytes belong to the program.
      if (!known && !ReadFile(dir + "/" + name).empty()) return true;
    }
    // For the scenarios where the output itself is written to, with no new name appearing.
    if (ReadFile(dir + "/" + p.output) != before.bytes) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

struct NamedSignal {
  int number;
  const char* name;
};

// A sanitized program under test leaves the crash signals to the
// program's own handler, as an unsanitized one has them, for the life of
// the object.
class CrashSignalsLeftToTheProgram {
 public:
  CrashSignalsLeftToTheProgram() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Remembered apart from the text, because a variable set to nothing and one not set at all
    // both leave `saved_` empty, and the destructor has to tell them apart.
    had_ = asan != nullptr;
    saved_ = had_ ? asan : "";
    ::setenv("ASAN_OPTIONS",
             (saved_ + (had_ ? ":" : "") + "handle_segv=0:handle_sigbus=0:handle_abort=0").c_str(),
             1);
  }
  ~CrashSignalsLeftToTheProgram() {
    if (had_) {
      ::setenv("ASAN_OPTIONS", saved_.c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }
  // A copy would put the environment back a second time, perhaps while the first object is still
  // needed.
  CrashSignalsLeftToTheProgram(const CrashSignalsLeftToTheProgram&) = delete;
  CrashSignalsLeftToTheProgram& operator=(const CrashSignalsLeftToTheProgram&) = delete;

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_P(AllOrNothing, EachEndingSignalMidRunEndsItBySignalAndLeavesTheOldFile) {
  const CrashSignalsLeftToTheProgram crashes;
  // The export comes through a FIFO, so the run is sure to be part-way:
  // more than a block of the import file written, the rest still to come.
  const ConverterProfile& p = GetParam();
  const NamedSignal signals[] = {
      {SIGINT, "SIGINT"},
      {SIGTERM, "SIGTERM"},
      {SIGHUP, "SIGHUP"},
      {SIGQUIT, "SIGQUIT"},
      {SIGALRM, "SIGALRM"},
      {SIGUSR1, "SIGUSR1"},
      {SIGUSR2, "SIGUSR2"},
      {SIGXCPU, "SIGXCPU"},
      {SIGVTALRM, "SIGVTALRM"},
      {SIGPROF, "SIGPROF"},
      {SIGPOLL, "SIGPOLL"},
      {SIGPWR, "SIGPWR"},
      // Sent by another program, SIGPIPE ends skimo too (its own writes to
      // a reader gone fail instead); the crash signals take the same way out.
      {SIGPIPE, "SIGPIPE"},
      {SIGSEGV, "SIGSEGV"},
      {SIGABRT, "SIGABRT"},
      {SIGBUS, "SIGBUS"},
  };
  // More than the 65536 bytes a Linux pipe holds by default, so feeding all of it succeeds only
  // after the program has read some 34000 bytes.
  const std::string part = p.big.substr(0, 100000);
  for (const Scenario& scenario : Scenarios()) {
    for (const NamedSignal& sig : signals) {
      const std::string what = std::string(scenario.name) + ", " + sig.name;
      const std::string dir = Arrange(scenario, std::string(), /*fifo=*/true);
      const Disk before = Look(dir, p);
      ChildProcess child(p.program, Arguments(scenario), dir);
      child.Start();
      // Opened after the start, because opening a FIFO for writing without blocking fails as long
      // as nobody has it open for reading.
      int fd = OpenFifoForWriting(dir + "/" + p.input);
      ASSERT_GE(fd, 0) << what;
      EXPECT_TRUE(FeedFifo(fd, part)) << what;
      EXPECT_TRUE(WaitForWrittenBytes(dir, before, p)) << what;
      ::kill(child.Pid(), sig.number);
      // The FIFO stays open until the program has ended. Closed earlier, it would give the program
      // the end of its input, and the run might finish normally before the signal took effect.
      ChildOutcome outcome = child.Wait();
      ::close(fd);
      // For example, SIGTERM is 15 and gives 143.
      EXPECT_EQ(outcome.exit_code, 128 + sig.number) << what << ": ended by the signal itself";
      EXPECT_PRED_FORMAT2(SameDisk, Look(dir, p), before) << what;
    }
  }
}

TEST_P(AllOrNothing, SigintIgnoredAtTheStartStaysIgnored) {
  // A job of a script started with "&" has SIGINT ignored: Ctrl-C at the
  // terminal is not for it.
  const ConverterProfile& p = GetParam();
  const Scenario scenario = kScenarios[1];
  const Disk whole = Whole(scenario, p.big);
  const std::string dir = Arrange(scenario, std::string(), /*fifo=*/true);
  const Disk before = Look(dir, p);
  // An ignored signal stays ignored across exec, which is how the program inherits the state. The
  // exec also keeps the process id, so child.Pid() names the program and not a shell around it.
  std::string command = "trap '' INT; exec '" + std::string(p.program) + "'";
  for (const std::string& arg : Arguments(scenario)) command += " '" + arg + "'";
  ChildProcess child("/bin/sh", {"-c", command}, dir);
  child.Start();
  int fd = OpenFifoForWriting(dir + "/" + p.input);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(FeedFifo(fd, p.big.substr(0, 100000)));
  EXPECT_TRUE(WaitForWrittenBytes(dir, before, p));
  ::kill(child.Pid(), SIGINT);
  // The rest goes in after the signal, so the run has to live on and keep reading to reach the end
  // of its input.
  EXPECT_TRUE(FeedFifo(fd, p.big.substr(100000)));
  ::close(fd);
  ChildOutcome outcome = child.Wait();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  EXPECT_PRED_FORMAT2(SameDisk, Look(dir, p), whole);
}

TEST_P(AllOrNothing, AReplacedFileKeepsItsOwnerAndGroupWhereTheRunMaySetThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const ConverterProfile& p = GetParam();
  const Scenario scenario = kScenarios[1];
  const Disk whole = Whole(scenario, p.sample);
  const std::string dir = Arrange(scenario, p.sample);
  const std::string output = dir + "/" + p.output;
  // The owner is changed before the mode, as chown may clear some mode bits. 0620 differs from the
  // 0640 Arrange gave, so the check below sees this mode kept and not a usual one.
  ASSERT_EQ(::chown(output.c_str(), kUnprivilegedUid, kUnprivilegedGid), 0);
  ASSERT_EQ(::chmod(output.c_str(), 0620), 0);
  ChildOutcome outcome = ChildProcess(p.program, Arguments(scenario), dir).Run();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  struct stat st;
  ASSERT_EQ(::stat(output.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kUnprivilegedUid);
  EXPECT_EQ(st.st_gid, kUnprivilegedGid);
  EXPECT_EQ(st.st_mode & 07777, 0620u);
  // Bytes alone are compared: the undisturbed run had a file of mode 0640, so SameDisk would
  // object to the mode.
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(output), whole.bytes);
}

TEST_P(AllOrNothing, AFolderThatTakesNoTemporaryHasItsFileWrittenInPlace) {
  ReadableByOthers files;  // for the user the program runs as
  // A folder the user may not write, or another user's file in a folder
  // with the sticky bit (/tmp), where no rename may replace it; the file
  // itself is writable for the user, and written, as it always was.
  if (::geteuid() != 0) GTEST_SKIP() << "the tests drop to another user only as root";
  const ConverterProfile& p = GetParam();
  const Scenario scenario = kScenarios[1];
  const Disk whole = Whole(scenario, p.sample);
  // The other user must be able to pass through the work folder to reach the run folder inside it.
  ASSERT_EQ(::chmod(folder_.Path().c_str(), 0755), 0);
  for (mode_t folder_mode : {0555, 01777}) {
    const std::string dir = Arrange(scenario, p.sample);
    const std::string output = dir + "/" + p.output;
    ASSERT_EQ(::chmod(output.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.c_str(), folder_mode), 0);
    struct stat before;
    ASSERT_EQ(::stat(output.c_str(), &before), 0);
    ChildProcess child(p.program, Arguments(scenario), dir);
    child.options.unprivileged = true;
    ChildOutcome outcome = child.Run();
    EXPECT_EQ(outcome.exit_code, 0) << std::oct << folder_mode << ": " << outcome.err;
    struct stat after;
    ASSERT_EQ(::stat(output.c_str(), &after), 0);
    // A rename would put another inode at the name; the same number shows that the old file itself
    // was written.
    EXPECT_EQ(after.st_ino, before.st_ino) << std::oct << folder_mode << ": written in place";
    EXPECT_EQ(after.st_uid, before.st_uid) << std::oct << folder_mode;
    EXPECT_PRED_FORMAT2(SameBytes, ReadFile(output), whole.bytes) << std::oct << folder_mode;
    EXPECT_EQ(NamesWithoutCores(dir), whole.names) << std::oct << folder_mode;
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  }
}

TEST_P(AllOrNothing, ADeviceOrAFifoIsWrittenDirectly) {
  // Nothing there to keep: no temporary beside /dev/null or a FIFO, and the
  // FIFO's reader gets the import file as the run writes it.
  const ConverterProfile& p = GetParam();
  // The scenario with nothing at the output name leaves that name free for the FIFO made below,
  // and passes no replace option.
  const Scenario scenario = kScenarios[0];
  const Disk whole = Whole(scenario, p.sample);
  const std::string dir = Arrange(scenario, p.sample);
  ChildOutcome to_null = ChildProcess(p.program, {p.input, "/dev/null"}, dir).Run();
  EXPECT_EQ(to_null.exit_code, 0) << to_null.err;
  struct stat st;
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";

  const std::string fifo = dir + "/" + p.output;
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::string received;
  // Opening a FIFO waits for the other end, so the reader needs its own thread: in this one it
  // would wait for a program not yet started. The loop ends when read gives 0, after the last
  // writer has closed.
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
    if (fd >= 0) ::close(fd);
  });
  ChildOutcome to_fifo = ChildProcess(p.program, Arguments(scenario), dir).Run();
  // `received` belongs to the reader thread until this join, and must not be looked at earlier.
  reader.join();
  EXPECT_EQ(to_fifo.exit_code, 0) << to_fifo.err;
  EXPECT_PRED_FORMAT2(SameBytes, received, whole.bytes);
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is still a FIFO";
  EXPECT_EQ(NamesWithoutCores(dir), whole.names);
}

TEST_P(AllOrNothing, AFileReachedThroughProcIsWrittenThroughTheLink) {
  // /proc/PID/fd/N leads to an open file, here one whose name is gone: the
  // link's text ("DIR/gone.lw (deleted)") names nothing to replace.
  const ConverterProfile& p = GetParam();
  const Scenario scenario = kScenarios[1];
  const Disk whole = Whole(scenario, p.sample);
  const std::string dir = Arrange(scenario, p.sample);
  const std::string gone = dir + "/gone.lw";
  // The open descriptor keeps the file alive after its name is removed, so it has to stay open
  // until the result has been read back.
  int fd = ::open(gone.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, kOldFile.data(), kOldFile.size()), static_cast<ssize_t>(kOldFile.size()));
  ASSERT_EQ(::unlink(gone.c_str()), 0);
  // The process id is that of the test, not of the program: the child reaches the file through its
  // parent's descriptor.
  const std::string name = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
  std::vector<std::string> args = Arguments(scenario);
  args.back() = name;
  ChildOutcome outcome = ChildProcess(p.program, args, dir).Run();
  EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
  // Reading by the /proc name opens the file anew and so begins at its first byte, while `fd`
  // still stands after the old recipe written through it.
  EXPECT_PRED_FORMAT2(SameBytes, ReadFile(name), whole.bytes);
  EXPECT_EQ(NamesWithoutCores(dir), whole.names) << "nothing made beside the old file";
  ::close(fd);
}

}  // namespace
