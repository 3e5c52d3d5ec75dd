// The export a run reads: a file by its name, or standard input for "-".
#ifndef LADLE_SHARED_CLI_EXPORT_FILE_HPP
#define LADLE_SHARED_CLI_EXPORT_FILE_HPP

#include "shared/files/text_file.hpp"

// Opens the export `name` into `reader`: the file of that name, or standard
// input for "-" (EBADF when standard input was closed when the program
// started).  The reader names `name` in the reason line of every later
// run-time error report, whichever way it was opened.  0 or errno.
int OpenExportFile(TextReader& reader, const char* name);

#endif  // LADLE_SHARED_CLI_EXPORT_FILE_HPP
