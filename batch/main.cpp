#include <csignal>

#include "batch/skimo.hpp"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails like one to a full disk, with
  // the run-time error report, instead of the limit's signal ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
  return RunSkimo(argc, argv);
}
