#include "batch/skimo.hpp"

int main(int argc, char** argv) {
  return RunSkimo(argc, argv);
}
