// The command line of both converters, read by the C library's getopt_long
// as GNU tools read theirs.
//
// An argument that starts with "-" is an option, except "-" alone (a file
// name: standard input or output) and everything after "--", which ends the
// options.  Options and names may come in any order (POSIXLY_CORRECT or
// not); long options may be abbreviated while they stay unambiguous
// ("--ver"), short ones bundled ("-qh").  Every program knows "-h"/"--help"
// (its help text on standard output, exit code 0) and "-V"/"--version" on
// standard output, exit code 0:
//
//   skimo (ladle-converters) 1.0
//   Copyright (C) 1994, 2026 Quillfen Systems
//   License MIT: the MIT licence <https://opensource.org/licenses/MIT>.
//   This is free software: you are free to change and redistribute it.
//   There is NO WARRANTY, to the extent permitted by law.
//
// An option it does not know gives
//
//   skimo: unknown option '--bogus'
//   Try 'skimo --help'.
//
// ("option '--quiet' takes no value" for "--quiet=x") on standard error and
// exit code 1, before anything is opened or created.
#ifndef LADLE_SHARED_CLI_COMMAND_LINE_HPP
#define LADLE_SHARED_CLI_COMMAND_LINE_HPP

#include <cstddef>
#include <string_view>

// One option of a program besides --help and --version.
struct OptionSpec {
  const char* short_name;  // "-q", or nullptr
  const char* long_name;   // "--quiet"
  unsigned flag;           // its bit in CommandLine::flags
};

// What a program's command line may hold.  The program's own name, in
// --version and in front of the messages, is the one the start-up gave
// (program_start.hpp).
struct CommandSyntax {
  const OptionSpec* options;
  std::size_t option_count;
  std::string_view help;  // the text of --help, lines ending with LF
};

// The command line read.  Names past the first kMaxNames are counted but not kept.
struct CommandLine {
  static constexpr int kMaxNames = 3;
  const char* names[kMaxNames] = {};
  int name_count = 0;
  unsigned flags = 0;
};

// Reads argv[1..argc), leaving its order alone.  Gives true when the program is to run on `line`;
// false when --help or --version was answered or an option was unknown, with
// the exit code in `exit_code`.  The first of --help, --version and an
// unknown option decides.
bool ReadCommandLine(const CommandSyntax& syntax, int argc, const char* const* argv,
                     CommandLine& line, int& exit_code);

// The name standing for standard input or output.
inline bool IsStandardStreamName(const char* name) {
  return name[0] == '-' && name[1] == '\0';
}

// The path a same-file check looks at for `name`: "-" is the stream the
// program would use (`stream_path`, "/dev/stdin" or "/dev/stdout").
inline const char* PathToCompare(const char* name, const char* stream_path) {
  return IsStandardStreamName(name) ? stream_path : name;
}

#endif  // LADLE_SHARED_CLI_COMMAND_LINE_HPP
