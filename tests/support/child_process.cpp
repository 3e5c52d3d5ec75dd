/*
 * Runs a program as a child process and collects its output and exit code. Start sends the output
 * to nameless temporary files rather than pipes, so a child that writes much cannot block on a
 * full pipe while nobody reads. Wait polls for the end until the timeout, then reads those files.
 * In between, a test can stop the child once it has a given file open, look at its descriptors and
 * offsets through /proc, and let it go on.
 */
#include "tests/support/child_process.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <thread>
#include <utility>

#include "tests/support/test_files.hpp"

namespace {

// A file of no name under /tmp, open for reading and writing; -1 on failure.
int UnnamedFile() {
  char pattern[] = "/tmp/child_output_XXXXXX";
  int fd = ::mkstemp(pattern);
  // The open descriptor keeps the file alive without its name, so nothing is left in /tmp once the
  // last descriptor closes.
  if (fd >= 0) ::unlink(pattern);
  return fd;
}

// Everything written to `fd` from its start.
std::string ReadAll(int fd) {
  std::string bytes;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    // The child's descriptor shares its file offset with this one, so a plain read would begin
    // where the child stopped writing; pread keeps its own position.
    ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    at += n;
  }
  return bytes;
}

// Setting the descriptor to -1 makes a second call harmless.
void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(std::string program, std::vector<std::string> args,
                           std::string working_dir)
    : program_(std::move(program)), args_(std::move(args)), working_dir_(std::move(working_dir)) {}

// A child still running is killed and reaped, so neither it nor a zombie outlives the object.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  CloseIfOpen(out_);
  CloseIfOpen(err_);
}

// Returns the child's pid, or -1 when preparation or the fork fails. Failures after the fork show
// only as exit codes: 120 working folder, 121 input, 122 output, 123 size limit, 124 exec, 125
// dropping privileges.
pid_t ChildProcess::Start() {
  CloseIfOpen(out_);
  CloseIfOpen(err_);
  if (options.stdout_path.empty()) out_ = UnnamedFile();
  err_ = UnnamedFile();
  if ((options.stdout_path.empty() && out_ < 0) || err_ < 0) return -1;
  // Declared out here because unprivileged_copy points into it and is still used after the fork.
  std::string copy;
  const char* unprivileged_copy = nullptr;
  if (options.unprivileged && ::geteuid() == 0) {
    copy = ProgramForAnotherUser(program_);
    if (copy.empty()) return -1;
    unprivileged_copy = copy.c_str();
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // Comes first, so relative paths below start from the working folder. _exit skips the exit
    // handlers and buffered output inherited from the parent.
    if (::chdir(working_dir_.c_str()) != 0) ::_exit(120);
    if (options.close_stdin) {
      ::close(0);
    } else {
      int in = ::open(options.stdin_path.c_str(), O_RDONLY);
      if (in < 0 || ::dup2(in, 0) < 0) ::_exit(121);
      ::close(in);
    }
    int out = options.stdout_path.empty()
                  ? out_
                  : ::open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::dup2(out, 1) < 0 || ::dup2(err_, 2) < 0) ::_exit(122);
    ::close(out);
    ::close(err_);
    if (options.file_size_limit >= 0) {
      // The limit's signal as a shell leaves it: a program that does not
      // ignore it is ended by it.
      ::signal(SIGXFSZ, SIG_DFL);
      // With the hard limit as low as the soft one, an unprivileged program cannot raise it again.
      struct rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                             static_cast<rlim_t>(options.file_size_limit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(123);
    }
    std::vector<char*> argv;
    // The program sees its original path as argv[0] even when the copy is what runs.
    argv.push_back(const_cast<char*>(program_.c_str()));
    for (const std::string& a : args_) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (unprivileged_copy != nullptr) {
      // The groups go first: once the user is dropped they can no longer
      // change.
      if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGid) != 0 ||
          ::setuid(kUnprivilegedUid) != 0 || ::geteuid() == 0) {
        ::_exit(125);
      }
      ::execv(unprivileged_copy, argv.data());
      ::_exit(124);
    }
    ::execv(program_.c_str(), argv.data());
    ::_exit(124);
  }
  return pid_;
}

ChildOutcome ChildProcess::Wait() {
  ChildOutcome outcome;
  if (pid_ <= 0) return outcome;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
  for (;;) {
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    // The steady clock keeps changes of the system time from shortening or stretching the timeout.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      outcome.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The pid is reaped and may be given to another process, so the destructor must not signal it.
  pid_ = -1;
  if (!outcome.timed_out) {
    // A death by signal is reported as shells do: SIGKILL, 9, gives 137.
    outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  if (out_ >= 0) outcome.out = ReadAll(out_);
  if (err_ >= 0) outcome.err = ReadAll(err_);
  CloseIfOpen(out_);
  CloseIfOpen(err_);
  return outcome;
}

ChildOutcome ChildProcess::Run() {
  Start();
  return Wait();
}

// Compares the link targets in /proc, so the path must be absolute and free of symbolic links.
// Returns -1 when none matches.
int ChildProcess::DescriptorOn(const std::string& path) const {
  std::string folder = "/proc/" + std::to_string(pid_) + "/fd";
  DIR* fds = ::opendir(folder.c_str());
  if (fds == nullptr) return -1;
  int found = -1;
  while (dirent* entry = ::readdir(fds)) {
    char target[PATH_MAX];
    std::string link = folder + "/" + entry->d_name;
    ssize_t n = ::readlink(link.c_str(), target, sizeof target);
    // readlink adds no terminating zero, so the length comes from its result.
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == path) {
      found = std::atoi(entry->d_name);
    }
  }
  ::closedir(fds);
  return found;
}

// Reads the number after "pos:" in fdinfo, the child's current file offset; -1 when there is no
// such entry.
long ChildProcess::OffsetOf(int fd) const {
  std::string info = ReadFile("/proc/" + std::to_string(pid_) + "/fdinfo/" + std::to_string(fd));
  std::size_t at = info.find("pos:");
  return at == std::string::npos ? -1 : std::atol(info.c_str() + at + 4);
}

// Polls without sleeping, to catch a file that is open only briefly. The child may run on a little
// between being seen and being stopped.
int ChildProcess::StopWhenOpen(const std::string& path) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options.timeout_ms);
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = DescriptorOn(path);
    if (fd >= 0) {
      ::kill(pid_, SIGSTOP);
      // The signal takes effect some time after kill returns, so the descriptor is handed out only
      // once the state is T.
      return WaitForState('T') ? fd : -1;
    }
    if (ProcessState() == 'Z') return -1;
  }
  return -1;
}

void ChildProcess::Continue() {
  ::kill(pid_, SIGCONT);
}

char ProcessStateOf(pid_t pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The program name stands in parentheses and may itself hold spaces or ")", so the last one
  // counts: "42 (a) b) S 1" gives S.
  std::size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

bool BecomesStopped(pid_t pid, bool stopped, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // A process that is gone has state 0 and so counts as not stopped.
    if ((ProcessStateOf(pid) == 'T') == stopped) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

char ChildProcess::ProcessState() const {
  return ProcessStateOf(pid_);
}

bool ChildProcess::WaitForState(char state) const {
  for (int i = 0; i < 5000; ++i) {
    char now = ProcessState();
    if (now == state) return true;
    // A zombie or vanished process will not reach another state, so waiting on is pointless.
    // Asking for Z itself succeeds above.
    if (now == 'Z' || now == 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

namespace {

// The folder of the copies and what is in it, removed at the end.
struct Copies {
  std::string folder;
  std::map<std::string, std::string> of;
  ~Copies() {
    // The files go first, since rmdir removes only an empty folder.
    for (const auto& [program, copy] : of) ::unlink(copy.c_str());
    if (!folder.empty()) ::rmdir(folder.c_str());
  }
};

}  // namespace

// Makes one copy per program path and reuses it until the test process ends, so later changes to
// the original are not picked up. Returns an empty string on failure.
std::string ProgramForAnotherUser(const std::string& program) {
  static Copies copies;
  auto known = copies.of.find(program);
  if (known != copies.of.end()) return known->second;
  if (copies.folder.empty()) {
    char pattern[] = "/tmp/programs_XXXXXX";
    // mkdtemp makes the folder for its owner only; 0755 lets the other user reach the copy.
    if (::mkdtemp(pattern) == nullptr || ::chmod(pattern, 0755) != 0) return "";
    copies.folder = pattern;
  }
  std::string bytes = ReadFile(program);
  // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
  std::string copy = copies.folder + "/" + program.substr(program.rfind('/') + 1);
  WriteFile(copy, bytes);
  // Reading the copy back catches an incomplete write, and only a verified copy is remembered.
  if (bytes.empty() || ReadFile(copy) != bytes || ::chmod(copy.c_str(), 0755) != 0) return "";
  copies.of[program] = copy;
  return copy;
}
