// The scripted mode of the interactive converter: a whole conversion from
// the command line, without any screen.
//
//   sievo [--append] EXPORTFILE IMPORTFILE      (options: sievo_options.hpp)
//
// The import file is created new (an existing one is emptied) unless
// --append is given; "-" reads the export from standard input or writes the
// import file to standard output.  Success prints nothing and gives exit
// code 0.  An export file that does not open, an import file that cannot be
// created or that is the export file itself give a message on standard error
// and exit code 1, with nothing written; the first two are followed by the
// system's reason.  Other than two names give the usage text on standard
// error and exit code 1.  A later failure ends with the run-time error
// report.
#ifndef LADLE_INTERACTIVE_SCRIPTED_MODE_HPP
#define LADLE_INTERACTIVE_SCRIPTED_MODE_HPP

// Runs the scripted mode on the program's arguments (argc > 1); returns the
// exit code.
int RunSievoScripted(int argc, char** argv);

#endif  // LADLE_INTERACTIVE_SCRIPTED_MODE_HPP
