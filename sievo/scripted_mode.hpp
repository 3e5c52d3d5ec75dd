// The scripted mode of the interactive converter: a whole conversion from
// the command line, without any screen.
//
//   sievo [--append | --overwrite] EXPORTFILE IMPORTFILE   (sievo_options.hpp)
//
// It asks what the screens ask, by option: an IMPORTFILE that is an existing
// regular file is replaced only with --overwrite and added to only with
// --append; without either the run is refused.  A new file, a device, a
// FIFO and "-" (standard output) need neither.  "-" as EXPORTFILE reads
// standard input.  Success prints nothing and gives exit code 0, followed
// by a warning on standard error when no recipe was found
// (no_recipe_notice.hpp).  Each refusal is one line on standard error,
// "sievo: NAME: reason", exit code 1, with nothing written: an export file
// that does not open, an import file that cannot be created, that is the
// export file or the file standard output goes to.  Other than two names
// give the usage text on standard error and exit code 1.  A later failure
// ends with the run-time error report, and an ending signal by that signal,
// the import file either way as it was before (output_file.hpp).  A new
// name is put in place only while it is still free: of two runs for one
// name, the later gives the "exists" line and exit code 1.
#ifndef LADLE_SIEVO_SCRIPTED_MODE_HPP
#define LADLE_SIEVO_SCRIPTED_MODE_HPP

// Runs the scripted mode on the program's arguments (argc > 1); returns the
// exit code.
int RunSievoScripted(int argc, char** argv);

#endif  // LADLE_SIEVO_SCRIPTED_MODE_HPP
