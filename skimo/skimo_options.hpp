// The command line of skimo:
//
//   skimo [-q] CCFILE LWFILE
//   skimo --check [-q] CCFILE
//   skimo -h | --help | -V | --version
//
// CCFILE "-" reads standard input.  LWFILE may not be "-": standard output
// carries the recipe titles and warnings.  More than two names are refused.
#ifndef LADLE_SKIMO_SKIMO_OPTIONS_HPP
#define LADLE_SKIMO_SKIMO_OPTIONS_HPP

#include <string_view>

struct SkimoOptions {
  const char* input_name = "";   // empty when not given
  const char* import_name = "";  // empty when not given
  int name_count = 0;            // names given; more than two are refused
  bool quiet = false;            // no banner, "Converting" line, titles or "End of File!"
  bool check = false;            // --check: list the losses, write no import file
};

// Reads the command line.  Gives true when the run goes on with `options`;
// false when it is over (help, version or an unknown option answered), with
// its exit code in `exit_code`.
bool ReadSkimoOptions(int argc, const char* const* argv, SkimoOptions& options, int& exit_code);

// The usage text for a wrong number of names, on standard error: the
// synopsis of --help and "Try 'skimo --help'." (ErrorReasons::WriteUsage).
void WriteSkimoUsage();

// The one-line reason why "-" cannot be the import file.
constexpr std::string_view kImportFileNotStandardOutput =
    "standard output carries the titles; the import file needs a name";

#endif  // LADLE_SKIMO_SKIMO_OPTIONS_HPP
