// The stand-in of one program of a cross build for the end-to-end tests:
// built for the build machine, statically (so that an LD_PRELOAD meant for
// the program passes it untouched), it runs the program through the
// cross build's runner (qemu-user, or the architecture's loader) with the
// arguments it was given.  The tests start it where they would start the
// program: directly, from a shell, on a pseudo-terminal or as another user.
// tests/CMakeLists.txt compiles one for each program:
//
//   LADLE_RUNNER    the runner's words, each ended by a "|"
//                   ("/usr/bin/qemu-s390x-static|-L|/usr/s390x-linux-gnu|")
//   LADLE_PROGRAM   the program
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  static char runner[] = LADLE_RUNNER;
  std::vector<char*> args;
  for (char* word = runner; char* end = std::strchr(word, '|'); word = end + 1) {
    *end = '\0';
    args.push_back(word);
  }
  args.push_back(const_cast<char*>(LADLE_PROGRAM));
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  std::perror(args[0]);
  return 127;
}
