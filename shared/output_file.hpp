// An import file is the complete result of a run, or exactly what it was
// before: the one way both converters put their import file on disk.
//
// Replacing (skimo; sievo for a new name or with --overwrite; the screens'
// overwrite answer): the run writes a temporary file ".NAME.XXXXXX" in the
// folder of NAME, and only once the last write and the close succeeded is it
// renamed onto NAME.  An existing file hands its permission bits (and its
// owner and group, where the process may set them) to the new one.  A
// symbolic link stays a link: the file it leads to is the one replaced (a
// link of /proc that leads to an open file, /dev/stdout or /dev/fd/N, is
// written through, in place).
//
// A new name only (sievo's scripted mode without --overwrite): the finished
// file is put in place by a rename that does not replace (or a hard link),
// so of two runs racing for one name exactly one gets it.
//
// Adding (--append, the screens' append answer): the run holds an exclusive
// lock (flock) on the file from the open to the end, so a second run that
// adds to the same file waits until the first is done.  The old length and
// the run of Ctrl-Z marks at its end are kept; the new recipes are written
// over the marks, and a failure cuts the file back to its old length and
// writes the marks again.  A file the run had to create is removed again.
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
// failure puts the file back through; `path` is its name, and `made_new`
// tells that this run created it: a failure removes it again.  Takes the
// lock first (waiting for another run that holds it) and gives the file's
// length then, or -1 with errno set: ENOENT when the name no longer leads
// to the file (the run that held the lock made it, failed and removed it:
// open it again).
off_t LockOutputFileForAdding(int guard, const char* path, bool made_new);
// The new recipes go from `kept_length` on, over the Ctrl-Z marks up to
// `old_length`: a failure writes the marks back.
void KeepOutputFileEnd(off_t old_length, off_t kept_length);

// Closes `fd`, the descriptor a file of OpenWholeOutputFile or of adding
// was written through, once every write succeeded, and puts the file in
// place: the temporary renamed, the marks left after the new recipes cut
// off, the lock let go.  Gives 0, or the errno of the failed close (the
// caller reports it).  `name_taken` tells that another run took a new name
// first: the temporary is then removed.  A failure to put the file in place
// ends the program with the run-time error report.
int CloseOutputFile(int fd, bool* name_taken);

// Removes the temporary, or puts a file added to back as it was; nothing
// when no output file is open.  Safe in a signal handler; called again, it
// does nothing.
void AbandonOutputFile();

#endif  // LADLE_SHARED_OUTPUT_FILE_HPP
