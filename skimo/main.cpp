// skimo: the CC export converter (skimo.hpp).
#include "shared/cli/program_start.hpp"
#include "skimo/skimo.hpp"

int main(int argc, char** argv) {
  // The messages on standard output may go to a pipe whose reader leaves
  // early: the next write then fails with the report.  Ctrl-C ends the run
  // by SIGINT once the import file is back as it was.
  constexpr ProgramStart kSkimo = {"skimo", /*broken_pipe_fails_writes=*/true};
  StartProgram(kSkimo);
  return RunSkimo(argc, argv);
}
