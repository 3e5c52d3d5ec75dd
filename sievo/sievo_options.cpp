/*
 * Turns sievo's arguments into a SievoOptions record. A table ties each option spelling to a bit,
 * and that table and the help text form the syntax given to the shared command-line reader. The
 * bits that come back are spread over the record's booleans, the names over its two name fields.
 * Combinations are not judged here: --append with --overwrite, or a wrong number of names, pass
 * through to the scripted mode and the check, which refuse them.
 */
#include "sievo/sievo_options.hpp"

#include "shared/cli/command_line.hpp"
#include "shared/cli/error_reasons.hpp"

namespace {

// Each flag is a separate power of two, so that one unsigned value can hold several options:
// "--check -q" is 4 | 8 = 12.
constexpr unsigned kAppend = 1;
constexpr unsigned kOverwrite = 2;
constexpr unsigned kCheck = 4;
constexpr unsigned kQuiet = 8;

constexpr OptionSpec kOptions[] = {
    {nullptr, "--append", kAppend},
    {nullptr, "--overwrite", kOverwrite},
    {nullptr, "--check", kCheck},
    {"-q", "--quiet", kQuiet},
};

// Nothing derives this text from kOptions, so an option added or renamed there has to be entered
// here by hand.
constexpr std::string_view kHelp =
    "Usage: sievo\n"
    "       sievo [--append | --overwrite] EXPORTFILE IMPORTFILE\n"
    "       sievo --check [-q] EXPORTFILE\n"
    "Convert the Micro Cookbook export file EXPORTFILE into the Ladlewright\n"
    "import file IMPORTFILE.  Without names sievo asks for both on its screens\n"
    "(a terminal of at least 80x24); with them it converts without any screen\n"
    "and prints nothing on success.  An IMPORTFILE that exists is replaced only\n"
    "with --overwrite and added to only with --append, as the screens ask first.\n"
    "EXPORTFILE \"-\" reads standard input; IMPORTFILE \"-\" writes the import file\n"
    "to standard output.  A run that finds no recipe says so on standard error,\n"
    "and names skimo when EXPORTFILE looks like a CC export.  Options may be\n"
    "abbreviated (--app) and stand anywhere before \"--\".\n"
    "\n"
    "--check reads EXPORTFILE as a conversion does, writes no import file, and\n"
    "lists on standard output each place where the import file would hold less\n"
    "or other than EXPORTFILE says (FILE:LINE: TITLE: what happens: 'text'),\n"
    "then a summary line.\n"
    "\n"
    "Options:\n"
    "      --append     add to IMPORTFILE (created when missing)\n"
    "      --overwrite  replace IMPORTFILE when it exists\n"
    "      --check      list what a conversion would lose or change\n"
    "  -q, --quiet      with --check: only the summary\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "      --           end of the options: a name that starts with \"-\" follows\n"
    "\n"
    "Exit status:\n"
    "  0    converted (also when no recipe was found)\n"
    "  1    Esc at a file-name prompt, or no terminal on standard output for the\n"
    "       screens; an unknown option, wrong arguments, an IMPORTFILE that exists\n"
    "       without --append or --overwrite, or a file name refused\n"
    "  100  colors.lwf shorter than 8 bytes\n"
    "  NNN  \"Runtime error NNN at XXXX:XXXX.\": a file operation failed (2 file\n"
    "       not found, 3 path not found, 5 access denied, 100 short read,\n"
    "       101 disk full, 150 read-only, 162 I/O error)\n"
    "With --check: 0 nothing would be lost or changed, 1 something would,\n"
    "  2 EXPORTFILE cannot be read or not one name given\n";

constexpr CommandSyntax kSyntax = {kOptions, sizeof kOptions / sizeof kOptions[0], kHelp};

}  // namespace

void WriteSievoUsage() {
  ErrorReasons::WriteUsage(kHelp);
}

// When the reader ends the run, `options` keeps what the caller had in it.
bool ReadSievoOptions(int argc, const char* const* argv, SievoOptions& options, int& exit_code) {
  CommandLine line;
  if (!ReadCommandLine(kSyntax, argc, argv, line, exit_code)) return false;
  // Back to the defaults first, so that a name not given reads as "" and not as an earlier value.
  options = SievoOptions();
  if (line.name_count > 0) options.export_name = line.names[0];
  if (line.name_count > 1) options.import_name = line.names[1];
  // The count is kept even above two, where further names are not stored, so callers can refuse
  // the surplus.
  options.name_count = line.name_count;
  // With flags 12, 12 & 1 is 0 and append stays false, while 12 & 4 is 4 and sets check.
  options.append = (line.flags & kAppend) != 0;
  options.overwrite = (line.flags & kOverwrite) != 0;
  options.check = (line.flags & kCheck) != 0;
  options.quiet = (line.flags & kQuiet) != 0;
  return true;
}
