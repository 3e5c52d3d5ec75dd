// Why a run failed, in words, on standard error.
//
// After a file-name message of a converter comes the system's own text for
// the error, the program and the name in front:
//
//   CC file name (x.cc) invalid!
//   skimo: x.cc: No such file or directory
//
// Every run-time error report is followed on standard error by one line
// naming the file and the reason in words:
//
//   Runtime error 101 at 0002:0002.
//   skimo: out.lw: No space left on device
//
// And when standard output is not a terminal and not the file standard
// error writes to (a run with ">log", say), a failure that only standard
// output told of is told on standard error too, in one line: the
// category-line error, and the run-time error report in front of its file
// ("skimo: Runtime error 101 at 0002:0002: out.lw: No space left on
// device"), as when the report stays off standard output
// (KeepRunErrorReportOffStandardOutput, run_error.hpp).
#ifndef LADLE_SHARED_CLI_ERROR_REASONS_HPP
#define LADLE_SHARED_CLI_ERROR_REASONS_HPP

#include <string_view>

namespace ErrorReasons {

// Names the program in every line below and hooks the line after the
// run-time error report (SetRunErrorEcho).  Called once, by the start-up
// (program_start.hpp).
void Start(const char* program);
// The name given to Start ("skimo"), for --version.
const char* Program();

// Every line below is "PROGRAM: " and the rest, on standard error; a NAME
// is shown as the user typed it (stream_console.hpp).
//
// "PROGRAM: NAME: TEXT".
void WriteReason(const char* name, std::string_view text);
// "PROGRAM: TEXT".
void WriteLine(std::string_view text);
// "PROGRAM: BEFORE" NAME "AFTER", for a reason with the name inside its
// sentence: "sievo: IMPORT.TXT exists; add --append ...", "skimo: unknown
// option '--bogus'".
void WriteNamed(std::string_view before, std::string_view name, std::string_view after);
// "PROGRAM: NAME: " and the system's text for `errno_value`.
void WriteSystemReason(const char* name, int errno_value);
// "Try 'PROGRAM --help'.", on the line after one that says what is wrong
// with the command line.
void WriteHelpHint();
// The usage text for a wrong number of names: the synopsis that opens
// `help` (its "Usage:" line and the indented lines under it), then the
// hint above.
void WriteUsage(std::string_view help);

// "PROGRAM: LINE" on standard error, when standard output is not a terminal
// and not the file standard error writes to.
void EchoFailure(std::string_view line);

// The words for a run-time error: the system's text for `errno_value` when
// that error gives `number`, otherwise the text of the error `number` stands
// for.
std::string_view RunErrorReason(int number, int errno_value);

}  // namespace ErrorReasons

#endif  // LADLE_SHARED_CLI_ERROR_REASONS_HPP
