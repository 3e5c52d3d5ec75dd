/*
 * Turns skimo's command line into a SkimoOptions by handing a constant syntax table to the shared
 * command-line reader and copying out the names and flag bits it gathers.
 */
#include "batch/skimo_options.hpp"

#include "shared/cli/command_line.hpp"

namespace {

// A bit within CommandLine::flags; another option needs a bit of its own, such as 2.
constexpr unsigned kQuiet = 1;

constexpr OptionSpec kOptions[] = {
    {"-q", "--quiet", kQuiet},
};

constexpr std::string_view kHelp =
    "Usage: skimo [-q] CCFILE LWFILE\n"
    "Convert every recipe of the CC export CCFILE into the Ladlewright import\n"
    "file LWFILE, which is created new.  CCFILE \"-\" reads standard input.\n"
    "Recipe titles, warnings and \"End of File!\" go to standard output; the\n"
    "banner and the file-name messages to standard error.\n"
    "\n"
    "Options:\n"
    "  -q, --quiet    no screen clear, no banner, no \"Converting\" line\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end of the options: a name that starts with \"-\" follows\n"
    "\n"
    "Exit status:\n"
    "  0    converted; \"End of File!\" written\n"
    "  1    usage shown, an unknown option, a file name invalid, or a damaged\n"
    "       category line\n"
    "  NNN  \"Runtime error NNN at XXXX:XXXX.\": a file operation failed (2 file\n"
    "       not found, 3 path not found, 5 access denied, 101 disk full,\n"
    "       150 read-only, 162 I/O error)\n"
    "  255  interrupted with Ctrl-C\n";

// The option count follows from the array's size, so a new row in kOptions needs no change here.
constexpr CommandSyntax kSyntax = {"skimo", kOptions, sizeof kOptions / sizeof kOptions[0], kHelp};

}  // namespace

// On false, `options` keeps its old values, as it is first touched after the reader succeeds.
bool ReadSkimoOptions(int argc, const char* const* argv, SkimoOptions& options, int& exit_code) {
  CommandLine line;
  if (!ReadCommandLine(kSyntax, argc, argv, line, exit_code)) return false;
  // Clears values from an earlier call, since with one name given only input_name is assigned
  // below.
  options = SkimoOptions();
  if (line.name_count > 0) options.input_name = line.names[0];
  if (line.name_count > 1) options.import_name = line.names[1];
  options.name_count = line.name_count;
  options.quiet = (line.flags & kQuiet) != 0;
  return true;
}
