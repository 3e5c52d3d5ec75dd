// Finding where a line stops: the first CR, LF or Ctrl-Z (26) in a run of
// bytes.  Every other byte, tab and the other control bytes too, belongs
// to the line.
//
// FindLineStop uses the processor's 16-byte compares, four of them a round,
// where the compiler offers them (SSE2) and is otherwise its plain form, the
// portable one that gives the same answers; the tests run both.
#ifndef LADLE_SHARED_FILES_LINE_STOP_HPP
#define LADLE_SHARED_FILES_LINE_STOP_HPP

// The end-of-file mark of DOS text files: a reader stops at it, also in the
// middle of a line.
constexpr char kCtrlZ = 26;

// The first CR, LF or Ctrl-Z in [p, stop), or stop.
const char* FindLineStop(const char* p, const char* stop);
const char* FindLineStopPlain(const char* p, const char* stop);

#endif  // LADLE_SHARED_FILES_LINE_STOP_HPP
