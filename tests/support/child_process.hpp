// Runs a program as a child process for the end-to-end tests of both
// converters, with its surroundings arranged: standard input from a file or
// closed, standard output to a file of the test's choice (/dev/full, say), a
// limit on the size of any file it writes, a time limit (a program that
// hangs fails its test instead of stalling the suite), and optionally an
// unprivileged user, so that permission bits refuse even when the tests run
// as root.
//
//   ChildProcess child(SKIMO_BIN, {"in.cc", "out.lw"}, folder);
//   child.options.file_size_limit = 4096;
//   ChildOutcome outcome = child.Run();
//   EXPECT_EQ(outcome.exit_code, 101);
//
// Start / Wait split Run for a test that acts on the running child
// (stopping it, truncating its input, sending a signal).  Standard output
// and error are caught in unnamed files, so the working folder holds only
// what the program itself makes.
#ifndef LADLE_TESTS_SUPPORT_CHILD_PROCESS_HPP
#define LADLE_TESTS_SUPPORT_CHILD_PROCESS_HPP

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The user and group an unprivileged child runs as ("nobody").
constexpr uid_t kUnprivilegedUid = 65534;
constexpr gid_t kUnprivilegedGid = 65534;

struct ChildOutcome {
  int exit_code = -1;  // 128 + n when signal n ended it; -1 when it had to be killed
  bool timed_out = false;
  std::string out;  // standard output, unless it went to options.stdout_path
  std::string err;
};

struct ChildOptions {
  std::string stdin_path = "/dev/null";
  bool close_stdin = false;
  std::string stdout_path;    // empty: caught and given back in ChildOutcome::out
  long file_size_limit = -1;  // bytes; its signal (SIGXFSZ) keeps its default action
  int timeout_ms = 20000;
  // When the tests run as root, the child drops to kUnprivilegedUid (no
  // supplementary groups) before it starts the program; the working folder
  // must then let that user in.  Otherwise it runs as the tests do.
  bool unprivileged = false;
};

class ChildProcess {
 public:
  ChildProcess(std::string program, std::vector<std::string> args, std::string working_dir);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  ChildOptions options;

  // Starts the program; gives its pid, or -1 when it could not be started.
  pid_t Start();
  // Waits for the end, killing the child after options.timeout_ms.
  ChildOutcome Wait();
  ChildOutcome Run();

  // The child's descriptor open on `path` (an absolute path), or -1.
  int DescriptorOn(const std::string& path) const;
  // How far the child has read on descriptor `fd` (its file offset), or -1.
  long OffsetOf(int fd) const;
  // Stops the child (SIGSTOP) once it has `path` open, and gives the
  // descriptor it reads it by; -1 when it ended before (or never opened it
  // within the time limit).
  int StopWhenOpen(const std::string& path);
  void Continue();
  // The state letter of /proc/PID/stat ('R', 'S', 'T' stopped, 'Z' ended), or 0.
  char ProcessState() const;
  pid_t Pid() const { return pid_; }

 private:
  // Waits until the child is in `state`; false when it ended first.
  bool WaitForState(char state) const;

  std::string program_;
  std::vector<std::string> args_;
  std::string working_dir_;
  pid_t pid_ = -1;
  int out_ = -1;  // the unnamed files that catch standard output and error
  int err_ = -1;
};

// The state letter of /proc/PID/stat ('R', 'S', 'T' stopped, 'Z' ended) of
// any process, or 0.
char ProcessStateOf(pid_t pid);

// A copy of `program` that kUnprivilegedUid can run: mode 0755 in a folder
// of mode 0755 under /tmp, made on the first call for each program and
// removed when the tests end.  A build tree made under umask 077 (or in a
// home folder of mode 0700) lets nobody else in; "" when it cannot be made.
std::string ProgramForAnotherUser(const std::string& program);

// While it lives, the files and folders a test makes are readable by
// another user (umask 022) whatever umask the tests run under (077, say):
// for a test that runs a program as kUnprivilegedUid on them.
class ReadableByOthers {
 public:
  ReadableByOthers() : old_(::umask(022)) {}
  ~ReadableByOthers() { ::umask(old_); }
  ReadableByOthers(const ReadableByOthers&) = delete;
  ReadableByOthers& operator=(const ReadableByOthers&) = delete;

 private:
  mode_t old_;
};

// True once `pid` is stopped (`stopped`) or no longer stopped, within
// `timeout_ms`.
bool BecomesStopped(pid_t pid, bool stopped, int timeout_ms);

#endif  // LADLE_TESTS_SUPPORT_CHILD_PROCESS_HPP
