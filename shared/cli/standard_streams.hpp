// The three standard streams at start-up.
//
// A program started with standard input, output or error closed would hand
// their numbers to the first files it opens: the import file would become
// descriptor 2 and take the console's messages.  So each closed one is
// noted and then opened on /dev/null before any file is opened; what the
// program says of a closed stream (the run-time error report for a closed
// standard output, say) goes by the note.
#ifndef LADLE_SHARED_STANDARD_STREAMS_HPP
#define LADLE_SHARED_STANDARD_STREAMS_HPP

namespace StandardStreams {

// Notes which of descriptors 0, 1 and 2 are closed and opens /dev/null on
// each of them.  Called once, first thing.
void Secure();

// True when descriptor `fd` (0, 1 or 2) was closed when Secure ran.
bool WasClosed(int fd);

}  // namespace StandardStreams

#endif  // LADLE_SHARED_STANDARD_STREAMS_HPP
