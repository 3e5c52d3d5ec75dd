// Runs the real skimo binary in a folder of its own and collects what it
// leaves: exit code, standard output, standard error.
#ifndef LADLE_TESTS_E2E_SKIMO_PROCESS_HPP
#define LADLE_TESTS_E2E_SKIMO_PROCESS_HPP

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct SkimoRun {
  int exit_code = -1;  // -1 - signal number when a signal ended it
  std::string out;
  std::string err;
};

inline std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Starts skimo with `args` in folder `dir`; standard output and error go to
// files there.  Gives the child's pid; WaitSkimo collects the rest.
inline pid_t StartSkimo(const std::vector<std::string>& args, const std::string& dir) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(120);
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) ::_exit(121);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(SKIMO_BIN));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(SKIMO_BIN, argv.data());
    ::_exit(122);
  }
  return pid;
}

inline SkimoRun WaitSkimo(pid_t pid, const std::string& dir) {
  SkimoRun run;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
  }
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1 - WTERMSIG(status);
  run.out = ReadFileBytes(dir + "/.stdout");
  run.err = ReadFileBytes(dir + "/.stderr");
  return run;
}

inline SkimoRun RunSkimoIn(const std::string& dir, const std::vector<std::string>& args) {
  return WaitSkimo(StartSkimo(args, dir), dir);
}

#endif  // LADLE_TESTS_E2E_SKIMO_PROCESS_HPP
