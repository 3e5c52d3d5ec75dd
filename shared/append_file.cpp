#include "shared/append_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "shared/file_calls.hpp"
#include "shared/line_stop.hpp"
#include "shared/output_file.hpp"
#include "shared/run_error.hpp"
#include "shared/same_file.hpp"

namespace {

// Reads `size` bytes at `at` of the file `path` into `out`; a failure or a
// file that got shorter meanwhile is a run-time error.
void ReadAt(int fd, const char* path, char* out, std::size_t size, off_t at) {
  while (size > 0) {
    ssize_t n = ::pread(fd, out, size, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileRead, path);
    if (n == 0) ReportRunError(kErrShortRead, ErrorPlace::kAppendFileRead, path);
    out += n;
    size -= static_cast<std::size_t>(n);
    at += n;
  }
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

// Opens `path` to add to it, creating it when missing; `made_new` tells
// whether this run made it.  The descriptor, or -1 with errno set.
int OpenOrCreate(const char* path, bool* made_new) {
  *made_new = false;
  int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_APPEND);
  if (fd >= 0) {
    *made_new = true;
    return fd;
  }
  if (errno != EEXIST) return -1;
  fd = OpenRetrying(path, O_WRONLY | O_APPEND);
  // Gone again, or a link that leads nowhere: opened as it always was.
  if (fd < 0 && errno == ENOENT) fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_APPEND);
  return fd;
}

}  // namespace

int OpenForAppend(const char* path, bool* line_end_first) {
  *line_end_first = false;
  int fd = -1;
  struct stat st;
  off_t length = -1;
  // Again only when the run that held the lock before made the file new,
  // failed and removed it.
  for (int attempt = 0; length < 0; ++attempt) {
    bool made_new = false;
    fd = OpenOrCreate(path, &made_new);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0)
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileRead, path);
    if (!S_ISREG(st.st_mode)) return fd;

    // A second descriptor on the same file holds the lock for the whole run
    // and puts the file back should the run fail (output_file.hpp); the
    // first one stays write-only, so that the file opens exactly as a file
    // to append to always did.
    int guard = OpenOnTheSameFile(path, O_WRONLY, st);
    // The length once the lock is held: another run may have added meanwhile.
    length = LockOutputFileForAdding(guard, path, made_new);
    if (length < 0) {
      if (errno != ENOENT || attempt >= 100) {
        ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileLock, path);
      }
      ::close(guard);
      ::close(fd);
    }
  }
  if (length == 0) return fd;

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
  ::close(reader);
  if (keep < length) {
    // The new recipes go over the marks, which stay until the run is done
    // (output_file.hpp): written from `keep` on, not at the end.
    KeepOutputFileEnd(length, keep);
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_APPEND) != 0 ||
        ::lseek(fd, keep, SEEK_SET) != keep) {
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileTruncate, path);
    }
  }
  *line_end_first = keep > 0 && last != '\r' && last != '\n';
  return fd;
}
