// The three standard streams: at start-up, and the files that may not be
// standard output.
//
// A program started with standard input, output or error closed would hand
// their numbers to the first files it opens: the import file would become
// descriptor 2 and take the console's messages.  So each closed one is
// noted and then opened on /dev/null before any file is opened; what the
// program says of a closed stream (the run-time error report for a closed
// standard output, say) goes by the note.
//
// A file the program writes, or reads while it writes its messages, may not
// be the file its standard output goes to: the import file would be mixed
// with the messages, or the export read while its own messages grow it.
#ifndef LADLE_SHARED_CLI_STANDARD_STREAMS_HPP
#define LADLE_SHARED_CLI_STANDARD_STREAMS_HPP

#include <sys/stat.h>

namespace StandardStreams {

// Notes which of descriptors 0, 1 and 2 are closed and opens /dev/null on
// each of them.  Called once, first thing.
void Secure();

// True when descriptor `fd` (0, 1 or 2) was closed when Secure ran.
bool WasClosed(int fd);

// True when `named`, the status of a name by any spelling ("/dev/stdout",
// "/proc/self/fd/1", a link), is of the open file standard output writes
// to: a regular file, a pipe or FIFO, a socket or a terminal ("/dev/tty"
// too, when standard output is the controlling terminal).  A device that
// holds and shows nothing (/dev/null) may be both.
bool IsStandardOutput(const struct stat& named);

// True when `name` is a regular file that standard output writes to (a run
// with ">> in.cc", say).
bool IsStandardOutputFile(const char* name);

}  // namespace StandardStreams

#endif  // LADLE_SHARED_CLI_STANDARD_STREAMS_HPP
