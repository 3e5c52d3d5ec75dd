// An import file is the complete result of a run, or exactly what it was
// before: the one way both converters put their import file on disk.
//
// The name is opened by the kernel, as a plain open(NAME, O_WRONLY|O_CREAT)
// opens it, so its rules hold: where the shell's "> NAME" is refused (a
// link planted by another user in a shared sticky folder, another user's
// file there, a file without write permission), the run is refused before
// anything is written.
//
// Replacing (skimo; sievo for a new name or with --overwrite; the screens'
// overwrite answer): the run writes a temporary file ".NAME.XXXXXX" (NAME
// cut so that the whole fits the longest name the system takes) in the
// folder of the file, created new and readable by its user alone, and only
// once the last write succeeded does it get the old file's owner and group
// (the group alone where both are refused, nothing where the process may
// not set them), its extended attributes (POSIX ACLs among them; where the
// file system takes none, one line on standard error says so), and last
// its mode; a new name gets the mode a plain open gives.  The data goes to
// the disk (fsync) before the temporary is renamed over an old file, so
// that after a power cut the name holds the old file or the whole new one;
// a new name needs none.  A symbolic link the kernel follows stays a link:
// the file it leads to, the very one the kernel opened (same device and
// inode at the rename, or the run fails and nothing changes), is the one
// replaced; a link that led nowhere makes that file.  A file reached
// through a link of /proc that names no file (a file whose name is gone,
// /proc/PID/fd/N) is written through, in place.
//
// A new name only (sievo's scripted mode without --overwrite): the finished
// file is put in place by a rename that does not replace (or a hard link),
// so of two runs racing for one name exactly one gets it.
//
// Adding (--append, the screens' append answer): the run holds an exclusive
// lock (flock) on the file from the open to the end, so a second run that
// adds to the same file waits until the first is done (a lock held by any
// other program too: the wait is told, and answers keys and signals).  The
// old length and the run of Ctrl-Z marks at its end are kept; the new
// recipes are written over the marks, and a failure cuts the file back to
// its old length and writes the marks again.  Adding to a missing name
// makes a new name (append_file.hpp): a failure leaves no file.
//
// Not regular files (devices, FIFOs, /dev/null) are written directly, as
// they hold nothing to keep.  Where the folder refuses a new file to the
// user (a folder the user may not write, holding a file the user may, or
// another user's file in a sticky folder) the file is written in place, as
// it always was; any other failure to make the temporary (too many open
// files, a full disk, a failing device) ends the run with the run-time
// error report, the old file untouched.
//
// Every ending of the run (way_out.hpp: its normal end, the run-time error
// report, an ending or a crash signal, an exit from a prompt) removes the
// temporary or cuts the added-to file back.  Only SIGKILL or a power cut
// can leave a temporary behind, under its telling name; SIGKILL during an
// append can leave part of a recipe over the marks.
#ifndef LADLE_SHARED_FILES_OUTPUT_FILE_HPP
#define LADLE_SHARED_FILES_OUTPUT_FILE_HPP

#include <sys/types.h>

enum class Replacing { kAnyFile, kNewNameOnly };

// Opens `path` to be written as a whole.  Gives 0 and the descriptor to
// write to in `fd`, or the errno that opening `path` in place gives (so the
// refusals stay those of a plain open).  kNewNameOnly gives EEXIST when a
// regular file holds the name already.  One output file a process.
int OpenWholeOutputFile(const char* path, Replacing replacing, int* fd);

// For a file opened to be added to (append_file.cpp): from now on `guard`,
// a second descriptor on the regular file, holds the lock and is what a
// failure puts the file back through; `path` is its name.  Takes the lock
// first (waiting for whoever holds it: through the file wait hook where
// one is set, else telling the wait once after a second) and gives the
// file's length then, or -1 with errno set: ENOENT when the name no longer
// leads to the file (open it again).
off_t LockOutputFileForAdding(int guard, const char* path);
// The new recipes go from `kept_length` on, over the Ctrl-Z marks up to
// `old_length`: a failure writes the marks back.
void KeepOutputFileEnd(off_t old_length, off_t kept_length);

// What the run tells on standard error meanwhile (error_reasons.cpp sets
// them): that a file's extended attributes did not go over to the new one
// (the errno of the first that would not), and that another program holds
// the lock of a file to add to.
void SetOutputFileNotices(void (*attributes_not_kept)(const char* name, int errno_value),
                          void (*waiting_for_lock)(const char* name));

// Closes `fd`, the descriptor a file of OpenWholeOutputFile or of adding
// was written through, once every write succeeded, and puts the file in
// place: the temporary renamed, the marks left after the new recipes cut
// off, the lock let go.  Gives 0, or the errno of the failed close (the
// caller reports it).  `name_taken` tells that another run took a new name
// first: the temporary is then removed.  A failure to put the file in place
// ends the program with the run-time error report.
// With `kept` (a new name made by adding: --append to a missing name), a
// name taken first keeps the finished recipes, their temporary's name gone,
// readable through `*kept` (-1 with errno set when it cannot be opened), so
// that they can be added to the file now there.
int CloseOutputFile(int fd, bool* name_taken, int* kept = nullptr);

#endif  // LADLE_SHARED_FILES_OUTPUT_FILE_HPP
