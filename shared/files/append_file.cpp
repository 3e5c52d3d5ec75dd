#include "shared/files/append_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "shared/files/file_calls.hpp"
#include "shared/files/line_stop.hpp"
#include "shared/files/output_file.hpp"
#include "shared/files/run_error.hpp"
#include "shared/files/same_file.hpp"

namespace {

// Reads `size` bytes at `at` of the file `path` into `out`; a failure or a
// file that got shorter meanwhile is a run-time error.
void ReadAt(int fd, const char* path, char* out, std::size_t size, off_t at) {
  int failure = ReadAllAt(fd, out, size, at);
  if (failure > 0) ReportRunError(RunErrorNumber(failure), ErrorPlace::kAppendFileRead, path);
  if (failure < 0) ReportRunError(kErrShortRead, ErrorPlace::kAppendFileRead, path);
}

// Another descriptor on the file `first` is of, opened by `path` with
// `flags`; a failure, or a file replaced meanwhile, is a run-time error.
int OpenOnTheSameFile(const char* path, int flags, const struct stat& first) {
  int fd = OpenRetrying(path, flags);
  if (fd < 0) ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileRead, path);
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileRead, path);
  }
  if (!IsOneFile(st, first)) ReportRunError(kErrFileNotFound, ErrorPlace::kAppendFileRead, path);
  return fd;
}

}  // namespace

int OpenForAppend(const char* path, bool* line_end_first, int* fd) {
  *line_end_first = false;
  *fd = -1;
  struct stat st;
  off_t length = -1;
  // Again only when the run that held the lock before replaced or removed
  // the file meanwhile.
  for (int attempt = 0; length < 0; ++attempt) {
    // Nothing there (or a link that leads nowhere): a new name, made whole
    // as any other, so that a failure leaves no file at all; made by
    // another run meanwhile, it is added to after all.
    struct stat seen;
    if (::stat(path, &seen) != 0 && errno == ENOENT) {
      int failure = OpenWholeOutputFile(path, Replacing::kNewNameOnly, fd);
      if (failure != EEXIST) return failure;
      continue;
    }
    // With O_CREAT, as the shell's ">> NAME": the kernel's rules for files
    // in shared folders hold.
    *fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_APPEND);
    if (*fd < 0) return errno;
    if (::fstat(*fd, &st) != 0)
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileRead, path);
    if (!S_ISREG(st.st_mode)) return 0;

    // A second descriptor on the same file holds the lock for the whole run
    // and puts the file back should the run fail (output_file.hpp); the
    // first one stays write-only, so that the file opens exactly as a file
    // to append to always did.
    int guard = OpenOnTheSameFile(path, O_WRONLY, st);
    // The length once the lock is held: another run may have added meanwhile.
    length = LockOutputFileForAdding(guard, path);
    if (length < 0) {
      if (errno != ENOENT || attempt >= 100) {
        ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileLock, path);
      }
      CloseFile(guard);
      CloseFile(*fd);
    }
  }
  const int out = *fd;
  if (length == 0) return 0;

  // The old end is read through a third descriptor (reading it is all it may do).
  int reader = OpenOnTheSameFile(path, O_RDONLY | O_NONBLOCK, st);

  // Back from the end, a block at a time, to the last byte that is no Ctrl-Z.
  off_t keep = length;
  char last = kCtrlZ;
  char block[4096];
  while (keep > 0 && last == kCtrlZ) {
    off_t from =
        keep > static_cast<off_t>(sizeof block) ? keep - static_cast<off_t>(sizeof block) : 0;
    std::size_t size = static_cast<std::size_t>(keep - from);
    ReadAt(reader, path, block, size, from);
    while (size > 0 && block[size - 1] == kCtrlZ) --size;
    keep = from + static_cast<off_t>(size);
    if (size > 0) last = block[size - 1];
  }
  CloseFile(reader);
  if (keep < length) {
    // The new recipes go over the marks, which stay until the run is done
    // (output_file.hpp): written from `keep` on, not at the end.
    KeepOutputFileEnd(length, keep);
    int flags = ::fcntl(out, F_GETFL);
    if (flags < 0 || ::fcntl(out, F_SETFL, flags & ~O_APPEND) != 0 ||
        ::lseek(out, keep, SEEK_SET) != keep) {
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileTruncate, path);
    }
  }
  *line_end_first = keep > 0 && last != '\r' && last != '\n';
  return 0;
}
