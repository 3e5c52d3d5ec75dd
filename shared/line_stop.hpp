// Finding where a line stops: the first CR, LF or Ctrl-Z (26) in a run of
// bytes.  Every other byte, tab and the other control bytes too, belongs
// to the line.
//
// FindLineStop uses the processor's 16-byte compares where the compiler
// offers them (SSE2) and is otherwise FindLineStopPlain, the portable form
// that gives the same answer; the tests run both.
#ifndef LADLE_SHARED_LINE_STOP_HPP
#define LADLE_SHARED_LINE_STOP_HPP

// The first CR, LF or Ctrl-Z in [p, stop), or stop.
const char* FindLineStop(const char* p, const char* stop);
const char* FindLineStopPlain(const char* p, const char* stop);

#endif  // LADLE_SHARED_LINE_STOP_HPP
