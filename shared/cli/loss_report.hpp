// The report of a check run (skimo --check, sievo --check): the conversion
// runs with a listener of its losses and no import file, and this report
// lists on standard output one line for each place where the import file
// would hold less or other than the export says, in the form compilers use,
// so that an editor can jump to each:
//
//   recipes.cc:118: Apple Crumble: ingredient text cut to 28 characters: 'finely chopped ...'
//
// (FILE:LINE: TITLE: what happens: 'the text as the export has it', and
// " written 'TEXT'" for a text the import file gets changed), and last a
// summary: "12 recipes read, 3 places listed, of 2 kinds", followed by the
// count of the fields the import file has no place for ("; not carried,
// the import file has no place for them: 12 sources, 24 times"), which are
// not listed and leave the exit code alone.  A place outside any recipe has
// the title "(outside a recipe)".  To a file or a
// pipe the texts are the export's bytes as they are; on a terminal they go
// out as terminal text (console/terminal_text.hpp), so no byte of the
// export can drive it, and FILE as the user's own text, as the locale
// prints it.
//
// Exit codes: 0 when nothing was listed, 1 when something was, 2 when the
// export cannot be read or the command line asks for something else than
// one export (the usual "PROG: NAME: reason" line on standard error).
// A listing that cannot be written (standard output closed, or a reader
// that went away: the report ignores SIGPIPE) ends the run with the
// run-time error report, whose reason line names "standard output".
#ifndef LADLE_SHARED_CLI_LOSS_REPORT_HPP
#define LADLE_SHARED_CLI_LOSS_REPORT_HPP

#include "shared/files/text_file.hpp"
#include "shared/format/conversion_loss.hpp"

namespace LossReport {

constexpr int kNothingLost = 0;
constexpr int kSomethingLost = 1;
constexpr int kExportUnreadable = 2;

// Opens the export to check, `name` ("-": standard input), into `input`,
// and `nowhere` on /dev/null for what the conversion writes; with the
// reason on standard error when either fails.  False then: the run ends
// with kExportUnreadable.
bool Open(const char* name, TextReader& input, TextWriter& nowhere, TextWriter& nowhere_too);

// Begins the report of the export `name`; `quiet`: the summary alone.
void Start(const char* name, bool quiet);

// The listener that lists each place (LossListener's function).
void Heard(const Loss& loss, void* context);
constexpr LossListener kListener = {Heard, nullptr};

// Writes the summary after `recipes` recipes read, closes standard output's
// writer and gives the exit code.
int Finish(long recipes);

}  // namespace LossReport

#endif  // LADLE_SHARED_CLI_LOSS_REPORT_HPP
