// The command line of sievo:
//
//   sievo                                      the screens (sievo_screens.hpp)
//   sievo [--append | --overwrite] EXPORTFILE IMPORTFILE   the scripted mode
//   sievo --check [-q] EXPORTFILE              the check (sievo_check.hpp)
//   sievo -h | --help | -V | --version
//
// EXPORTFILE "-" reads standard input; IMPORTFILE "-" writes the import file
// to standard output, which then carries nothing else (not with --append).
// An IMPORTFILE that is an existing regular file needs --overwrite or
// --append; the two exclude each other.
#ifndef LADLE_SIEVO_SIEVO_OPTIONS_HPP
#define LADLE_SIEVO_SIEVO_OPTIONS_HPP

#include <string_view>

struct SievoOptions {
  const char* export_name = "";
  const char* import_name = "";
  int name_count = 0;  // names given; the scripted mode takes exactly two
  bool append = false;
  bool overwrite = false;
  bool check = false;  // --check: list the losses, write no import file
  bool quiet = false;  // -q, with --check: the summary alone
};

// Reads the command line.  Gives true when the run goes on with `options`;
// false when it is over (help, version or an unknown option answered), with
// its exit code in `exit_code`.
bool ReadSievoOptions(int argc, const char* const* argv, SievoOptions& options, int& exit_code);

// The usage text for a wrong number of names, on standard error: the
// synopsis of --help and "Try 'sievo --help'." (ErrorReasons::WriteUsage).
void WriteSievoUsage();

// Why "-" cannot be the import file with --append.
constexpr std::string_view kAppendNotToStandardOutput =
    "--append needs a file, not standard output";

// After the import file's name, when it exists and neither --append nor
// --overwrite says what to do with it.
constexpr std::string_view kExistsWithoutAnswer =
    " exists; add --append to add to it or --overwrite to replace it";

#endif  // LADLE_SIEVO_SIEVO_OPTIONS_HPP
