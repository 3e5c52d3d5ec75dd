// Opening an existing import file for appending, so that no reader loses
// what is added.
//
// Every reader of these files stops at a Ctrl-Z (26), and a file finished on
// DOS often ends with one or more of them; an old file may also end without
// a line end on its last line.  So a run of Ctrl-Z at the very end is
// written over: the new lines start where it starts, and whatever of it
// stays after them is cut off once the run is done.  When the file is, up
// to that run, not empty and its last byte is neither CR nor LF, a CR LF
// must go before the first new line.  A Ctrl-Z followed by other bytes is
// left alone, and nothing else of the old file changes.  Only regular files
// are looked at; a device or a pipe is appended to as it is.
//
// A regular file is locked first (output_file.hpp), and looked at only once
// the lock is held: a second run adding to the same file waits until the
// first is done, and a run that fails puts the old end back.
#ifndef LADLE_SHARED_FILES_APPEND_FILE_HPP
#define LADLE_SHARED_FILES_APPEND_FILE_HPP

// Opens `path` for writing at its end, and mends its old end as above; a
// missing name is made whole, as a new name (output_file.hpp), so that a
// failure leaves no file.  Gives 0 and the descriptor in `fd`, or the errno
// of the open that failed.  A failure after the file opened (its lock, reading
// its end, the place to write from) ends the program with the run-time error report, like a
// failed write.  `line_end_first` tells whether CR LF must go first.
int OpenForAppend(const char* path, bool* line_end_first, int* fd);

#endif  // LADLE_SHARED_FILES_APPEND_FILE_HPP
