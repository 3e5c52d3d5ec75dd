// The file calls both converters make, each again after an interruption by
// a signal (EINTR), so that a signal handled meanwhile never fails a run.
// One way each, and every loop over a system call lives here: open, read,
// read at a place, write all, truncate, rename, close, and the one write that
// is safe in a signal handler (the terminal end's and the run-time error
// report's), with its write-all loop for a file that may take nothing for a
// while (the terminal's frames).
#ifndef LADLE_SHARED_FILES_FILE_CALLS_HPP
#define LADLE_SHARED_FILES_FILE_CALLS_HPP

#include <sys/types.h>

#include <cstddef>

// What a file keeps the program waiting for.
enum class FileWait {
  kReading,   // the bytes of a pipe whose writer is slow
  kWriting,   // room in a pipe whose reader is slow
  kOtherEnd,  // a FIFO being opened: its other end (fd -1 while it opens for writing)
  kLock,      // the lock of a file to add to, held by another program (fd -1)
};

// With a hook set (nullptr: none), the files opened from then on are
// non-blocking, and a call that would wait (a pipe whose other end is slow)
// calls `hook` and tries again: the hook waits a while, at most a moment,
// for `fd` (-1: for nothing but time), and answers meanwhile what the
// program must answer.  For an interactive program, whose screen should show
// what it has done so far and which should answer its keys and signals
// while a file keeps it waiting.  (Waiting for readiness alone would not
// do: a FIFO whose writer came before its reader never shows its end to
// poll(2), only to read(2).)  Opening a FIFO waits there for its other end:
// for reading, until a writer has come (its first byte is kept for the
// first read); for writing, until a reader has come.
void SetFileWaitHook(void (*hook)(int fd, FileWait wait));

// Calls the file wait hook with `fd` and `wait`: false when none is set.
bool CallFileWaitHook(int fd, FileWait wait);

// A watch told the last byte of every piece WriteAll writes (one watch,
// nullptr: none): the run-time error report's, which must know whether a
// line stands unfinished on standard output.
void SetWriteWatch(void (*watch)(int fd, char last_byte));

// open(2) with close-on-exec and mode 0666: the descriptor, or -1 with errno
// set.  Opening a FIFO waits for its other end, as usual (O_NONBLOCK in
// `flags` does not wait; with the file wait hook set it waits through the
// hook).
int OpenRetrying(const char* path, int flags);

// One read(2) of up to `size` bytes: the bytes read (0 at the end of the
// file), or -errno.  A read that would wait calls the file wait hook (when
// one is set) and is tried again.
long ReadRetrying(int fd, char* into, std::size_t size);

// Writes all of `data`.  Returns 0 or errno, also left in errno (ENOSPC,
// errno untouched, when the file takes nothing more).  A write that would wait calls the file wait
// hook (when one is set) and is tried again.
int WriteAll(int fd, const char* data, std::size_t size);

// One write(2) of what `fd` takes now: the bytes written, or -errno (-EAGAIN
// when a non-blocking file takes nothing now).  Calls nothing else and keeps
// errno, so it is safe in a signal handler.
long WriteSome(int fd, const char* data, std::size_t size);

// Writes all of `data` to `fd`, which may be non-blocking: while it takes
// nothing now, `wait(context)` is called, and the write is given up when
// that gives false.  Returns 0 when all went out, else errno (EAGAIN: given
// up; ENOSPC when the file takes nothing more).  Calls nothing but write(2)
// and `wait`, and keeps errno, so it is safe in a signal handler when `wait`
// is: the terminal end's frames and its restore go out through it.
int WriteAllWaiting(int fd, const char* data, std::size_t size, bool (*wait)(void* context),
                    void* context);
// open(2) of `name` in the folder `folder` (openat(2), with close-on-exec)
// with `mode` for a file it creates: the descriptor, or -1 with errno set.
// No file wait hook: for files made by the program itself.
int OpenInFolder(int folder, const char* name, int flags, unsigned mode);

// Reads exactly `size` bytes at `at` (pread(2)): 0, errno, or -1 when the
// file ended first.
int ReadAllAt(int fd, char* into, std::size_t size, off_t at);

// ftruncate(2): 0 or errno.  Calls nothing else, so it is safe in a
// signal handler.
int TruncateFile(int fd, off_t length);

// renameat(2) in one folder: 0 or errno.
int RenameInFolder(int folder, const char* from, const char* to);

// close(2): 0 or errno.  An interrupted close has closed the descriptor all
// the same (Linux), so EINTR counts as closed and is never tried again.
int CloseFile(int fd);

#endif  // LADLE_SHARED_FILES_FILE_CALLS_HPP
