// Runs a converter binary as a child process with a fault arranged around
// it, for the fault-injection tests of both programs: standard input from a
// file or closed, standard output to a file of the test's choice (/dev/full,
// say), a limit on the size of any file it writes, and a time limit, so that
// a program that hangs fails its test instead of stalling the suite.
//
//   ConverterChild child(SKIMO_BIN, {"in.cc", "out.lw"}, dir);
//   child.options.file_size_limit = 4096;
//   ChildOutcome outcome = child.Run();
//   EXPECT_EQ(outcome.exit_code, 101);
//
// Start / Wait split Run for a test that acts on the running child
// (stopping it, truncating its input, sending a signal).
#ifndef LADLE_TESTS_E2E_CONVERTER_CHILD_HPP
#define LADLE_TESTS_E2E_CONVERTER_CHILD_HPP

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/test_files.hpp"

struct ChildOutcome {
  int exit_code = -1;  // 128 + n when signal n ended it; -1 when it had to be killed
  bool timed_out = false;
  std::string out;  // standard output, when it went to the default file
  std::string err;
};

struct ChildOptions {
  std::string stdin_path = "/dev/null";
  bool close_stdin = false;
  std::string stdout_path;    // empty: a file in the test folder, read back
  long file_size_limit = -1;  // bytes; the limit signal is ignored, so writes fail with EFBIG
  int timeout_ms = 20000;
};

class ConverterChild {
 public:
  ConverterChild(std::string program, std::vector<std::string> args, std::string dir)
      : program_(std::move(program)), args_(std::move(args)), dir_(std::move(dir)) {}
  ConverterChild(const ConverterChild&) = delete;
  ConverterChild& operator=(const ConverterChild&) = delete;
  ~ConverterChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  ChildOptions options;

  pid_t Start() {
    std::string out_path = options.stdout_path.empty() ? dir_ + "/.stdout" : options.stdout_path;
    std::string err_path = dir_ + "/.stderr";
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(120);
      if (options.close_stdin) {
        ::close(0);
      } else {
        int in = ::open(options.stdin_path.c_str(), O_RDONLY);
        if (in < 0 || ::dup2(in, 0) < 0) ::_exit(121);
        ::close(in);
      }
      int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(122);
      ::close(out);
      ::close(err);
      if (options.file_size_limit >= 0) {
        ::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
        struct rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                               static_cast<rlim_t>(options.file_size_limit)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(123);
      }
      std::vector<char*> argv;
      argv.push_back(const_cast<char*>(program_.c_str()));
      for (const std::string& a : args_) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(program_.c_str(), argv.data());
      ::_exit(124);
    }
    return pid_;
  }

  // Waits for the end, killing the child after options.timeout_ms.
  ChildOutcome Wait() {
    ChildOutcome outcome;
    int status = 0;
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
    for (;;) {
      pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) break;
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        outcome.timed_out = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    if (!outcome.timed_out) {
      outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (options.stdout_path.empty()) outcome.out = ReadFile(dir_ + "/.stdout");
    outcome.err = ReadFile(dir_ + "/.stderr");
    return outcome;
  }

  ChildOutcome Run() {
    Start();
    return Wait();
  }

  // The child's descriptor open on `path` (an absolute path), or -1.
  int DescriptorOn(const std::string& path) const {
    std::string folder = "/proc/" + std::to_string(pid_) + "/fd";
    DIR* fds = ::opendir(folder.c_str());
    if (fds == nullptr) return -1;
    int found = -1;
    while (dirent* entry = ::readdir(fds)) {
      char target[PATH_MAX];
      std::string link = folder + "/" + entry->d_name;
      ssize_t n = ::readlink(link.c_str(), target, sizeof target);
      if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path) {
        found = std::atoi(entry->d_name);
      }
    }
    ::closedir(fds);
    return found;
  }

  // How far the child has read on descriptor `fd` (its file offset), or -1.
  long OffsetOf(int fd) const {
    std::string info = ReadFile("/proc/" + std::to_string(pid_) + "/fdinfo/" + std::to_string(fd));
    std::size_t at = info.find("pos:");
    return at == std::string::npos ? -1 : std::atol(info.c_str() + at + 4);
  }

  // Stops the child (SIGSTOP) once it has `path` open, and gives the
  // descriptor it reads it by; -1 when it ended before (or never opened it
  // within the time limit).
  int StopWhenOpen(const std::string& path) {
    auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      int fd = DescriptorOn(path);
      if (fd >= 0) {
        ::kill(pid_, SIGSTOP);
        return WaitForState('T') ? fd : -1;
      }
      if (ProcessState() == 'Z') return -1;
    }
    return -1;
  }

  void Continue() { ::kill(pid_, SIGCONT); }

  // The state letter of /proc/PID/stat ('R', 'S', 'T' stopped, 'Z' ended), or 0.
  char ProcessState() const {
    std::string stat = ReadFile("/proc/" + std::to_string(pid_) + "/stat");
    std::size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
  }

  pid_t Pid() const { return pid_; }

 private:
  // Waits until the child is in `state`; false when it ended first.
  bool WaitForState(char state) const {
    for (int i = 0; i < 5000; ++i) {
      char now = ProcessState();
      if (now == state) return true;
      if (now == 'Z' || now == 0) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::string program_;
  std::vector<std::string> args_;
  std::string dir_;
  pid_t pid_ = -1;
};

// A fresh folder under the temporary folder, removed again by the fixture.
inline std::string MakeTestFolder(const char* stem) {
  std::string pattern = std::string("/tmp/") + stem + "_XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

inline bool RunningAsRoot() {
  return ::geteuid() == 0;
}

#endif  // LADLE_TESTS_E2E_CONVERTER_CHILD_HPP
