/*
 * Starts a program on a new pseudo-terminal and gathers what it writes, for tests that act as its
 * user. The start functions all go through Launch, which forks the child and keeps the master
 * side. Output moves only while a waiting function runs: each calls ReadSome, which adds the bytes
 * to the raw output and feeds them to the screen grid. A test therefore has to wait before it
 * looks at either. WaitForExit reaps the child and records the terminal's final modes, and the
 * destructor kills a child that was not reaped.
 */
#include "tests/support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

constexpr std::string_view kModesMarker = "==TERMINAL MODES==";

// The steady clock keeps deadlines right when the system time is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

PtySession::~PtySession() {
  // A job has a process group of its own, which killing the group of pid_ would miss. The terminal
  // has to be asked while the master is still open.
  pid_t job = ForegroundGroup();  // a job of StartAsJob, or a shell's
  if (pid_ > 0 && job > 0 && job != pid_) ::kill(-job, SIGKILL);
  // Just after the fork the child may not lead a group yet, and then only the kill by plain pid
  // reaches it.
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) ::close(master_);
}

namespace {

// The parent of a job (StartAsJob), in the child of forkpty: it starts the
// program in a process group of its own, makes that the terminal's
// foreground group, waits for it (not for its stops) and ends as it ended.
// It keeps none of the test's own files open (a FIFO the test holds would
// otherwise never end for the program).
[[noreturn]] void RunAsJob(char* const* args) {
  ::close_range(3, ~0U, 0);
  // Holds the job back until it is the foreground group; a background job that read the terminal
  // would be stopped by SIGTTIN.
  int ready[2];
  if (::pipe(ready) != 0) ::_exit(126);
  pid_t job = ::fork();
  if (job < 0) ::_exit(126);
  if (job == 0) {
    ::close(ready[1]);
    char go = 0;
    // No byte is ever sent: the read gives 0 once the parent closes its write end. The job has to
    // close its own copy first, or it would wait for itself.
    while (::read(ready[0], &go, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);
    ::execv(args[0], args);
    ::_exit(127);
  }
  ::close(ready[0]);
  ::setpgid(job, job);
  ::tcsetpgrp(0, job);
  ::close(ready[1]);  // the job may start now
  ::close(0);
  ::close(1);
  ::close(2);
  int status = 0;
  while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
  }
  // Ending by the same signal lets WaitForExit see it: a job ended by SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) {
    ::signal(WTERMSIG(status), SIG_DFL);
    ::raise(WTERMSIG(status));
  }
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

}  // namespace

// False covers the terminal and the fork only. A child that cannot enter the folder ends with 126,
// and one that cannot start the program with 127, both seen through WaitForExit.
bool PtySession::Launch(const std::vector<std::string>& argv, const std::string& working_dir,
                        int columns, int rows, bool as_job) {
  // Replaces the grid, and with it whatever was drawn or set on the earlier one.
  grid_ = AnsiGrid(columns, rows);
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // A new terminal's own modes, kept to compare with those it has at the end.
  int probe_master = -1;
  int probe_slave = -1;
  if (::openpty(&probe_master, &probe_slave, nullptr, nullptr, &size) != 0) return false;
  bool probed = ::tcgetattr(probe_slave, &modes_before_) == 0;
  ::close(probe_slave);
  ::close(probe_master);
  if (!probed) return false;
  // The probed modes are handed to the real terminal, so ModesBefore is what the program started
  // from.
  pid_t pid = ::forkpty(&master_, nullptr, &modes_before_, &size);
  if (pid < 0) return false;
  // The child leaves by _exit, so that it neither runs the test's exit handlers nor flushes its
  // copies of the test's buffers.
  if (pid == 0) {
    if (::chdir(working_dir.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm", 1);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_CTYPE");
    ::setenv("LANG", "C.UTF-8", 1);
    // Applied after the defaults so that it can override them; for a name given twice the later
    // value wins.
    for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
    if (as_job) RunAsJob(args.data());
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  pid_ = pid;
  return true;
}

bool PtySession::Start(const std::string& program, const std::vector<std::string>& args,
                       const std::string& working_dir, int columns, int rows) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  return Launch(argv, working_dir, columns, rows);
}

bool PtySession::StartAsJob(const std::string& program, const std::vector<std::string>& args,
                            const std::string& working_dir, int columns, int rows) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  if (!Launch(argv, working_dir, columns, rows, true)) return false;
  // Started once the job is the terminal's foreground group.
  long long until = NowMs() + 5000;
  while (ForegroundGroup() == pid_ && NowMs() < until) ::usleep(1000);
  return ForegroundGroup() != pid_;
}

bool PtySession::WaitForUnread(std::size_t bytes, int timeout_ms) const {
  const char* name = master_ >= 0 ? ::ptsname(master_) : nullptr;
  if (name == nullptr) return false;
  // O_NOCTTY keeps this from becoming the test's own controlling terminal. The descriptor is
  // closed before returning, as an open one would put off the end of output that ReadSome looks
  // for.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave < 0) return false;
  const long long until = NowMs() + timeout_ms;
  int unread = 0;
  while ((::ioctl(slave, FIONREAD, &unread) != 0 || static_cast<std::size_t>(unread) < bytes) &&
         NowMs() < until) {
    ::usleep(1000);
  }
  ::close(slave);
  return static_cast<std::size_t>(unread) >= bytes;
}

bool PtySession::StartThenShowModes(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const std::string& working_dir, int columns, int rows) {
  // The shell takes the program as $0 and its arguments as $@, so they need no quoting. The status
  // is saved before echo overwrites it, and the bare echo puts the marker on a fresh line.
  std::string script = "\"$0\" \"$@\"; status=$?; echo; echo '" + std::string(kModesMarker) +
                       "'; stty -a; exit $status";
  std::vector<std::string> argv{"/bin/sh", "-c", script, program};
  argv.insert(argv.end(), args.begin(), args.end());
  return Launch(argv, working_dir, columns, rows);
}

bool PtySession::StartShell(const std::string& command, const std::string& working_dir, int columns,
                            int rows) {
  return Launch({"/bin/sh", "-c", command}, working_dir, columns, rows);
}

pid_t PtySession::ForegroundGroup() const {
  return master_ >= 0 ? ::tcgetpgrp(master_) : -1;
}

void PtySession::SetEnvironment(const std::string& name, const std::string& value) {
  environment_.emplace_back(name, value);
}

bool PtySession::ModesAfter(termios& modes) const {
  if (!have_modes_after_) return false;
  modes = modes_after_;
  return true;
}

// Loops because a write may take only part of the bytes. On an error other than EINTR the rest is
// dropped without a report.
void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtySession::Resize(int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master_, TIOCSWINSZ, &size);
  // Output that was sent before the change but not read yet is fed to the grid at its new size.
  grid_.Resize(columns, rows);
}

bool PtySession::PauseOutput(bool paused) {
  if (master_ < 0) return false;
  const char* name = ::ptsname(master_);
  if (name == nullptr) return false;
  int side = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (side < 0) return false;
  bool done = ::tcflow(side, paused ? TCOOFF : TCOON) == 0;
  ::close(side);
  return done;
}

// To ignore earlier output, a test notes Output().size() before it acts and passes that as `from`.
bool PtySession::WaitForOutput(std::string_view text, std::size_t from, int timeout_ms) {
  long long until = NowMs() + timeout_ms;
  auto found = [&] {
    return output_.size() >= from && output_.find(text, from) != std::string::npos;
  };
  while (!found()) {
    long long left = until - NowMs();
    if (left <= 0) return false;
    if (!ReadSome(static_cast<int>(left))) return found();
  }
  return true;
}

// True means that the output has not ended, not that something came: a timeout gives true as well,
// so callers compare the size of output_ before and after.
bool PtySession::ReadSome(int timeout_ms) {
  if (output_ended_ || master_ < 0) return false;
  pollfd p{master_, POLLIN, 0};
  // A negative timeout would make poll wait without limit, hence the 0.
  int ready = ::poll(&p, 1, timeout_ms < 0 ? 0 : timeout_ms);
  if (ready <= 0) return true;
  char buffer[4096];
  ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n > 0) {
    std::string_view bytes(buffer, static_cast<std::size_t>(n));
    output_.append(bytes);
    grid_.Feed(bytes);
    return true;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  output_ended_ = true;  // EIO: every process on the terminal has closed it
  return false;
}

// Text that is already on the screen counts at once, even if it was drawn before the last key was
// sent.
bool PtySession::WaitForText(std::string_view text, int timeout_ms) {
  long long until = NowMs() + timeout_ms;
  while (!grid_.Contains(text)) {
    long long left = until - NowMs();
    if (left <= 0) return false;
    if (!ReadSome(static_cast<int>(left))) return grid_.Contains(text);
  }
  TakeRestOfFrame();
  return true;
}

// Ends at the first 5 ms without output. The 16 pieces of at most 4096 bytes (65536 in all) bound
// it for a program that keeps writing.
void PtySession::TakeRestOfFrame() {
  // A frame larger than one read comes in pieces that follow at once.
  for (int piece = 0; piece < 16; ++piece) {
    std::size_t before = output_.size();
    if (!ReadSome(5) || output_.size() == before) return;
  }
}

// Looks between reads, so a position the cursor merely passes through within one read goes unseen.
// The rest of the frame is not taken.
bool PtySession::WaitForCursor(int column, int row, int timeout_ms) {
  long long until = NowMs() + timeout_ms;
  auto there = [&] { return grid_.CursorColumn() == column && grid_.CursorRow() == row; };
  while (!there()) {
    long long left = until - NowMs();
    if (left <= 0) return false;
    if (!ReadSome(static_cast<int>(left))) return there();
  }
  return true;
}

// Each arrival starts the quiet time anew. The deadline is checked between reads, so the call can
// overrun it by up to `quiet_ms`.
void PtySession::WaitForQuiet(int quiet_ms, int timeout_ms) {
  long long until = NowMs() + timeout_ms;
  while (NowMs() < until) {
    std::size_t before = output_.size();
    if (!ReadSome(quiet_ms)) return;
    if (output_.size() == before) return;
  }
}

int PtySession::WaitForExit(int timeout_ms) {
  long long until = NowMs() + timeout_ms;
  // Output is drained first, because a program blocked on a full terminal would never end.
  while (NowMs() < until && ReadSome(50)) {
  }
  while (pid_ > 0) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // Forgetting the pid keeps the destructor from signalling a number that may belong to
      // another process by then; a second WaitForExit gives -1.
      pid_ = -1;
      // The master reads and sets the modes of the terminal's other side.
      have_modes_after_ = ::tcgetattr(master_, &modes_after_) == 0;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (NowMs() >= until) break;
    ::usleep(10 * 1000);
  }
  if (pid_ > 0) {
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  return -1;
}

std::string PtySession::ModesText() const {
  // The last marker counts, in case the program printed the same text itself.
  std::size_t at = output_.rfind(kModesMarker);
  if (at == std::string::npos) return std::string();
  return output_.substr(at + kModesMarker.size());
}

// Only whole words count. Looking for "echo", the match in "echoe" is passed over because an "e"
// follows, "-echo" gives false, and " echo " gives true.
bool PtySession::ModeSet(std::string_view mode) const {
  std::string text = ModesText();
  for (std::size_t at = text.find(mode); at != std::string::npos; at = text.find(mode, at + 1)) {
    char before = at == 0 ? ' ' : text[at - 1];
    std::size_t after_at = at + mode.size();
    char after = after_at < text.size() ? text[after_at] : ' ';
    bool word_end = after == ' ' || after == '\r' || after == '\n' || after == ';';
    if (!word_end) continue;
    if (before == ' ' || before == '\n' || before == '\r') return true;
    if (before == '-') return false;
  }
  return false;
}
