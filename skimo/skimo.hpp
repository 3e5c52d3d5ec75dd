// The run of SKIMO, the batch converter: "SKIMO ccfilename lwfilename".
//
// Banner and argument checks on the console (standard error), where the
// cursor is (the screen is never cleared), then the CC
// export is opened and the import file created, and from there on every
// message goes to standard output, so that titles and warnings can be
// redirected while the console messages stay on the screen.  The loop reads
// one recipe at a time into the recipe buffer and writes it out.  On a
// terminal the messages go out as terminal text (console/terminal_text.hpp):
// a title byte never drives the terminal.  To a file or a pipe they are the
// bytes of the export, unchanged.
#ifndef LADLE_SKIMO_SKIMO_HPP
#define LADLE_SKIMO_SKIMO_HPP

// Reads the options (skimo_options.hpp), runs the whole conversion and gives
// the exit code: 0 after a whole conversion ("End of File!", not with -q)
// or --help, --version; 1 after the usage text, an unknown option, more
// than two names, a file-name error (an import file that is the input or
// standard output, a CC file that standard output is added to) or a bad
// category line.  A run that converted no recipe ends with a
// warning on standard error (no_recipe_notice.hpp).  A failed
// file operation ends the process with the run-time error report, and
// Ctrl-C or another ending signal by that signal (program_start.hpp); either
// way the import file stays as it was before the run (output_file.hpp).
int RunSkimo(int argc, const char* const* argv);

#endif  // LADLE_SKIMO_SKIMO_HPP
