// An import file is the complete result of a run, or exactly what it was
// before: the one way both converters put their import file on disk.
//
// Replacing (skimo; sievo for a new name or with --overwrite; the screens'
// overwrite answer): the run writes a temporary file ".NAME.XXXXXX" in the
// folder of NAME, and only once the last write and the close succeeded is it
// renamed onto NAME.  An existing file hands its permission bits (and its
// owner and group, where the process may set them) to the new one.  A
// symbolic link stays a link: the file it leads to is the one replaced.
//
// A new name only (sievo's scripted mode without --overwrite): the finished
// file is put in place by a rename that does not replace (or a hard link),
// so of two runs racing for one name exactly one gets it.
//
// Adding (--append, the screens' append answer): the run holds an exclusive
// lock (flock) on the file from the open to the end, so a second run that
// adds to the same file waits until the first is done.  The old length and
// the run of Ctrl-Z marks the append cut off its end are kept, and a failure
// cuts the file back and writes the marks again.
//
// Not regular files (devices, FIFOs, /dev/null) are written directly, as
// they hold nothing to keep.  Where no temporary can be made in the folder
// (a folder the user may not write, holding a file the user may), the file
// is written in place, as it always was.
//
// A failure anywhere in the run (the run-time error report, an ending
// signal, the program's end before the file was finished) calls
// AbandonOutputFile, which removes the temporary or puts the added-to file
// back.  Only a run killed by SIGKILL or a power cut can leave a temporary
// behind, under its telling name.
#ifndef LADLE_SHARED_OUTPUT_FILE_HPP
#define LADLE_SHARED_OUTPUT_FILE_HPP

#include <sys/types.h>

enum class Replacing { kAnyFile, kNewNameOnly };

// Opens `path` to be written as a whole.  Gives 0 and the descriptor to
// write to in `fd`, or the errno that opening `path` in place gives (so the
// refusals stay those of a plain open).  kNewNameOnly gives EEXIST when a
// regular file holds the name already.  One output file a process.
int OpenWholeOutputFile(const char* path, Replacing replacing, int* fd);

// For a file opened to be added to (append_file.cpp): from now on `guard`,
// a second descriptor on the regular file, holds the lock and is what a
// failure puts the file back through: cut back to `kept_length`, then Ctrl-Z
// marks up to `old_length`.  Takes the lock first (waiting for another run
// that holds it) and gives the file's length then, or -1 with errno set.
off_t LockOutputFileForAdding(int guard);
void KeepOutputFileEnd(off_t old_length, off_t kept_length);

// After the descriptor was closed without a failure: the temporary is put in
// place, the lock let go.  Gives 0, or EEXIST for a new name that another
// run took meanwhile (the temporary is then removed).  Any other failure
// ends the program with the run-time error report.
int FinishOutputFile();

// Removes the temporary, or puts a file added to back as it was; nothing
// when no output file is open.  Safe in a signal handler; called again, it
// does nothing.
void AbandonOutputFile();

#endif  // LADLE_SHARED_OUTPUT_FILE_HPP
