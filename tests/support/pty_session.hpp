// Runs a program on a pseudo-terminal for end-to-end tests: keys go in as
// bytes, the output comes back both raw and as the screen a user would see
// (AnsiGrid).
//
//   PtySession session;
//   ASSERT_TRUE(session.StartThenShowModes(SIEVO_BIN, {}, work_dir));
//   ASSERT_TRUE(session.WaitForText("press any key"));
//   session.Send("\r");
//   ...
//   EXPECT_EQ(session.WaitForExit(), 0);
//   EXPECT_TRUE(session.ModeSet("icanon"));   // raw mode was undone
//
// The program is the session leader of the new terminal (stdin, stdout and
// stderr are the terminal); TERM is "xterm" and the locale C.UTF-8 (LANG,
// with LC_ALL and LC_CTYPE unset) unless SetEnvironment says otherwise.  A session that is still
// running when it is destroyed is killed with its process group.
#ifndef LADLE_TESTS_SUPPORT_PTY_SESSION_HPP
#define LADLE_TESTS_SUPPORT_PTY_SESSION_HPP

#include <sys/types.h>
#include <termios.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/ansi_grid.hpp"

class PtySession {
 public:
  PtySession() = default;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;
  ~PtySession();

  // Starts `program` with `args` in `working_dir` on a new terminal of
  // `columns` x `rows`.  False when the terminal or the process could not
  // be made.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const std::string& working_dir, int columns = 80, int rows = 25);
  // The same, but the program runs under "sh -c" and, when it has ended,
  // "stty -a" shows the terminal's modes on the same terminal (see
  // ModeSet).  The exit code is still the program's (128 + n when signal n
  // ended it).
  bool StartThenShowModes(const std::string& program, const std::vector<std::string>& args,
                          const std::string& working_dir, int columns = 80, int rows = 25);
  // The same as Start, but the program runs as a job of the terminal, as a
  // job-control shell starts one: in a process group of its own, which is
  // the terminal's foreground group, under a parent in the same session
  // that only waits for it (so a stop signal stops it, and nothing but the
  // test continues it).  Pid() is that parent's; the job's is
  // ForegroundGroup().  The exit code is the program's.
  bool StartAsJob(const std::string& program, const std::vector<std::string>& args,
                  const std::string& working_dir, int columns = 80, int rows = 25);
  // Runs `command` with "/bin/sh -c" (to pipe bytes into a program, say).
  bool StartShell(const std::string& command, const std::string& working_dir, int columns = 80,
                  int rows = 25);

  // Sets `name` to `value` in the program's environment (before Start).
  void SetEnvironment(const std::string& name, const std::string& value);
  // The terminal has no alternate screen (AnsiGrid::IgnoreAlternateScreen).
  void IgnoreAlternateScreen() { grid_.IgnoreAlternateScreen(); }

  void Send(std::string_view bytes);
  // The terminal changes size; the program gets SIGWINCH.
  void Resize(int columns, int rows);
  // The terminal's output paused (tcflow TCOOFF on the program's side, as
  // Ctrl-S or a stalled link would) or going again; false when it failed.
  bool PauseOutput(bool paused);

  // Reads output until `text` stands on the screen or `timeout_ms` passed,
  // then the rest of the frame that brought it.
  bool WaitForText(std::string_view text, int timeout_ms = 5000);
  // Reads output until the cursor stands at `column`, `row` or `timeout_ms` passed.
  bool WaitForCursor(int column, int row, int timeout_ms = 5000);
  // Reads output until the bytes received from `from` on hold `text` (the
  // output stream, not the screen: a redraw cannot wipe it first) or
  // `timeout_ms` passed.
  bool WaitForOutput(std::string_view text, std::size_t from = 0, int timeout_ms = 5000);
  // Reads output until none has come for `quiet_ms` (at most `timeout_ms`).
  void WaitForQuiet(int quiet_ms = 200, int timeout_ms = 5000);
  // Waits for the process to end, reading the rest of its output.  Gives its
  // exit code, 128 + n when signal n ended it, or -1 when it did not end in
  // time (it is then killed).
  int WaitForExit(int timeout_ms = 5000);

  // What stty -a printed after the program (StartThenShowModes only).
  std::string ModesText() const;
  // True when stty listed `mode` as set ("icanon"), false when it listed it
  // cleared ("-icanon") or not at all.
  bool ModeSet(std::string_view mode) const;

  // The terminal's modes as tcgetattr gave them when the session started,
  // and after the program ended (WaitForExit); false when not known yet.
  const termios& ModesBefore() const { return modes_before_; }
  bool ModesAfter(termios& modes) const;

  const AnsiGrid& Screen() const { return grid_; }
  // Every byte the terminal received, from the start.
  const std::string& Output() const { return output_; }
  pid_t Pid() const { return pid_; }
  // The terminal's foreground process group (the job a shell runs), or -1.
  pid_t ForegroundGroup() const;
  // Waits until the terminal's input holds at least `bytes` unread bytes
  // (what Send wrote reaches it a moment later, later still on a busy
  // machine); false when it did not within `timeout_ms`.
  bool WaitForUnread(std::size_t bytes, int timeout_ms = 2000) const;

 private:
  // Reads what follows at once (the rest of a frame larger than one read).
  void TakeRestOfFrame();
  bool Launch(const std::vector<std::string>& argv, const std::string& working_dir, int columns,
              int rows, bool as_job = false);
  // Reads what arrives within `timeout_ms`; false at the end of the output.
  bool ReadSome(int timeout_ms);

  int master_ = -1;
  std::vector<std::pair<std::string, std::string>> environment_;
  termios modes_before_{};
  termios modes_after_{};
  bool have_modes_after_ = false;
  pid_t pid_ = -1;
  bool output_ended_ = false;
  std::string output_;
  AnsiGrid grid_;
};

#endif  // LADLE_TESTS_SUPPORT_PTY_SESSION_HPP
