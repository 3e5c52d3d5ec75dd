#include <csignal>

#include "batch/skimo.hpp"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails like one to a full disk, with
  // the run-time error report, instead of the limit's signal ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
  // A reader of the messages that goes away (a "| head") makes the next
  // write fail, with the run-time error report and its reason, instead of
  // ending the run without a word.
  std::signal(SIGPIPE, SIG_IGN);
  return RunSkimo(argc, argv);
}
