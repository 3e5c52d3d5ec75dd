/*
 * Describes the two flags and the help text of skimo in one constant table, has the shared
 * command-line reader match argv against it, and copies the outcome into a SkimoOptions. Flags
 * travel as bits of one mask: a table row carries the bit, the reader hands back the bits it met,
 * and ReadSkimoOptions tests them one by one. The number of names is passed on but not judged
 * here.
 */
#include "skimo/skimo_options.hpp"

#include "shared/cli/command_line.hpp"
#include "shared/cli/error_reasons.hpp"

namespace {

// One bit each, so that both fit in one mask: "-q --check" gives 3. A further flag needs 4, as 3
// would read as these two together.
constexpr unsigned kQuiet = 1;
constexpr unsigned kCheck = 2;

// A null short name leaves --check with its long spelling only. Help and version have no row:
// ReadCommandLine answers them itself and gives false.
constexpr OptionSpec kOptions[] = {
    {"-q", "--quiet", kQuiet},
    {nullptr, "--check", kCheck},
};

constexpr std::string_view kHelp =
    "Usage: skimo [-q] CCFILE LWFILE\n"
    "       skimo --check [-q] CCFILE\n"
    "Convert every recipe of the CC export CCFILE into the Ladlewright import\n"
    "file LWFILE, which is created new: a file of that name is replaced.\n"
    "CCFILE \"-\" reads standard input.  Recipe titles, warnings and \"End of File!\"\n"
    "go to standard output; the banner and the file-name messages to standard\n"
    "error.  LWFILE cannot be standard output (\"-\", \"/dev/stdout\", or the file,\n"
    "pipe or terminal standard output goes to), nor CCFILE the file of \">> CCFILE\".\n"
    "A run that finds no recipe says so on standard error, and names sievo when\n"
    "CCFILE looks like a Micro Cookbook export.  Options may be abbreviated\n"
    "(--qui) or bundled (-qh) and stand anywhere before \"--\".\n"
    "\n"
    "--check reads CCFILE as a conversion does, writes no import file, and lists\n"
    "on standard output each place where the import file would hold less or\n"
    "other than CCFILE says (FILE:LINE: TITLE: what happens: 'text'), then a\n"
    "summary line.\n"
    "\n"
    "Options:\n"
    "      --check    list what a conversion would lose or change; with -q only\n"
    "                 the summary\n"
    "  -q, --quiet    nothing on a clean run (no banner, titles or \"End of File!\");\n"
    "                 warnings of changed or lost data and errors stay\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "      --         end of the options: a name that starts with \"-\" follows\n"
    "\n"
    "Exit status:\n"
    "  0    converted: \"End of File!\" written, unless -q (also when no recipe\n"
    "       was found)\n"
    "  1    usage shown, an unknown option, more than two names, a file name\n"
    "       invalid, or a damaged category line\n"
    "  NNN  \"Runtime error NNN at XXXX:XXXX.\": a file operation failed (2 file\n"
    "       not found, 3 path not found, 5 access denied, 6 standard output\n"
    "       closed, 100 short read, 101 disk full, 150 read-only, 162 I/O error\n"
    "       or the reader of standard output gone)\n"
    "  130  interrupted with Ctrl-C: ended by SIGINT (128 + the number of another\n"
    "       signal that ends it)\n"
    "With --check: 0 nothing would be lost or changed, 1 something would,\n"
    "  2 CCFILE cannot be read or not one name given\n";

// The row count comes from the array, so a row added to kOptions is counted without a change here.
constexpr CommandSyntax kSyntax = {kOptions, sizeof kOptions / sizeof kOptions[0], kHelp};

}  // namespace

void WriteSkimoUsage() {
  ErrorReasons::WriteUsage(kHelp);
}

bool ReadSkimoOptions(int argc, const char* const* argv, SkimoOptions& options, int& exit_code) {
  CommandLine line;
  if (!ReadCommandLine(kSyntax, argc, argv, line, exit_code)) return false;
  // Names not given must be "" and not null: RunSkimo reads the first character of both.
  options = SkimoOptions();
  if (line.name_count > 0) options.input_name = line.names[0];
  if (line.name_count > 1) options.import_name = line.names[1];
  // Can exceed the two names kept: three names give 3 here, which is how RunSkimo knows to refuse
  // them.
  options.name_count = line.name_count;
  options.quiet = (line.flags & kQuiet) != 0;
  options.check = (line.flags & kCheck) != 0;
  return true;
}
