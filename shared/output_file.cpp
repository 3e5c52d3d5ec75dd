#include "shared/output_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/file_calls.hpp"
#include "shared/line_stop.hpp"
#include "shared/run_error.hpp"
#include "shared/same_file.hpp"

namespace {

// What the run has open, shared with the signal handlers.
enum : int { kNothing = 0, kTemporary = 1, kAdding = 2 };

volatile sig_atomic_t g_open = kNothing;
Replacing g_replacing = Replacing::kAnyFile;
char g_target[PATH_MAX];       // the name the temporary goes to, links followed
char g_temporary[PATH_MAX];    // ".NAME.XXXXXX" beside it
const char* g_name = nullptr;  // the file as the user named it, for the run-time error report
int g_guard = -1;              // the added-to file's lock and way back
bool g_made_new = false;       // the added-to file is new: g_target, removed on a failure
volatile off_t g_old_length = 0;
volatile off_t g_kept_length = 0;

// The marks written back where the run wrote over them.
struct CtrlZBlock {
  char bytes[512];
  constexpr CtrlZBlock() : bytes() {
    for (char& c : bytes) c = kCtrlZ;
  }
};
constexpr CtrlZBlock kCtrlZs;

// The ending signals and the others the program may take: held off while a
// temporary comes into being or goes into place, so that it is always
// either known to AbandonOutputFile or in place.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

void AbandonAtExit() {
  AbandonOutputFile();
}

// A run that ends before its file is finished (an exit from a prompt of the
// screens, say) leaves nothing behind either.
void AbandonAtExitToo() {
  static bool registered = false;
  if (!registered) registered = std::atexit(AbandonAtExit) == 0;
}

// `path` with every symbolic link along its last part followed, into
// g_target: the file a write through the link changes.  False when that
// cannot be told (too long, links in a loop); the file is then written in
// place, where the system says what is wrong.
bool FollowLinks(const char* path) {
  std::size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof g_target || path[length - 1] == '/') return false;
  std::memcpy(g_target, path, length + 1);
  for (int hops = 0; hops < 40; ++hops) {
    char link[PATH_MAX];
    ssize_t n = ::readlink(g_target, link, sizeof link);
    // Not a link, or nothing there (yet): this is the file.
    if (n < 0) return true;
    if (static_cast<std::size_t>(n) >= sizeof link) return false;
    std::size_t keep = 0;  // of g_target: the folder a relative link starts in
    if (link[0] != '/') {
      const char* slash = std::strrchr(g_target, '/');
      keep = slash == nullptr ? 0 : static_cast<std::size_t>(slash - g_target) + 1;
    }
    if (keep + static_cast<std::size_t>(n) >= sizeof g_target) return false;
    // A link of /proc (/dev/stdout, /dev/fd/N) leads to an open file, which
    // its text ("pipe:[4711]", "/tmp/x (deleted)") need not name: when the
    // text leads elsewhere than the link does, the link is written through.
    struct stat through_link;
    const bool leads_somewhere = ::stat(g_target, &through_link) == 0;
    std::memcpy(g_target + keep, link, static_cast<std::size_t>(n));
    g_target[keep + static_cast<std::size_t>(n)] = '\0';
    struct stat through_text;
    if (leads_somewhere &&
        (::stat(g_target, &through_text) != 0 || !IsOneFile(through_text, through_link))) {
      return false;
    }
  }
  return false;
}

// Six letters or digits that differ from run to run and try to try.
void FillRandom(char* at, unsigned attempt) {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long mix = static_cast<unsigned long long>(now.tv_nsec) * 0x9E3779B97F4A7C15ull;
  mix ^= static_cast<unsigned long long>(now.tv_sec) << 20;
  mix ^= static_cast<unsigned long long>(::getpid()) * 0xC2B2AE3D27D4EB4Full;
  mix += attempt * 0x165667B19E3779F9ull;
  for (int i = 0; i < 6; ++i) {
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9ull;
    at[i] = kLetters[mix % (sizeof kLetters - 1)];
  }
}

// Creates the temporary ".NAME.XXXXXX" in g_target's folder, new (O_EXCL),
// with the mode a new file gets; its name is left in g_temporary.  The
// descriptor, or -1 with errno set.
int CreateTemporary() {
  const char* slash = std::strrchr(g_target, '/');
  std::size_t folder = slash == nullptr ? 0 : static_cast<std::size_t>(slash - g_target) + 1;
  const char* base = g_target + folder;
  std::size_t base_length = std::strlen(base);
  if (base_length + 8 > NAME_MAX || folder + base_length + 9 > sizeof g_temporary) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(g_temporary, g_target, folder);
  char* at = g_temporary + folder;
  *at++ = '.';
  std::memcpy(at, base, base_length);
  at += base_length;
  *at++ = '.';
  at[6] = '\0';
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    FillRandom(at, attempt);
    int fd = OpenRetrying(g_temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// False when a rename cannot put a new file over `old`, although the run may
// write it: another user's file in a folder with the sticky bit (/tmp).
bool MayReplace(const struct stat& old) {
  const uid_t me = ::geteuid();
  if (old.st_uid == me || me == 0) return true;
  const char* slash = std::strrchr(g_target, '/');
  std::size_t length = slash == nullptr ? 1 : static_cast<std::size_t>(slash - g_target);
  char folder[PATH_MAX];
  std::memcpy(folder, slash == nullptr ? "." : g_target, length);
  if (length == 0) folder[length++] = '/';
  folder[length] = '\0';
  struct stat st;
  return ::stat(folder, &st) != 0 || (st.st_mode & S_ISVTX) == 0 || st.st_uid == me;
}

// Writing in place, as the programs always did: where no temporary can be
// made, or the name cannot be followed.
int OpenInPlace(const char* path, Replacing replacing, int* fd) {
  int flags = O_WRONLY | O_CREAT | (replacing == Replacing::kNewNameOnly ? O_EXCL : O_TRUNC);
  *fd = OpenRetrying(path, flags);
  return *fd < 0 ? errno : 0;
}

// The old file's bits and owners on the new one.  A set-user or set-group
// bit goes over only with the owners it belongs to.
void TakeOver(int temporary, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (::fchown(temporary, old.st_uid, old.st_gid) != 0) {
    mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
  }
  if (::fchmod(temporary, mode) != 0) {
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kOutputFileMode, g_name);
  }
}

// Moves the temporary onto g_target: 0 or errno.  For a new name only, the
// name must still be free (EEXIST when it is not).
int PutInPlace() {
  if (g_replacing == Replacing::kAnyFile) {
    return ::rename(g_temporary, g_target) == 0 ? 0 : errno;
  }
  // renameat2 is Linux's (3.15, glibc 2.28); the road below is POSIX's.
  if (::renameat2(AT_FDCWD, g_temporary, AT_FDCWD, g_target, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the rename that does not replace: a second name,
  // which is never made over an existing one, and the first one goes.
  if (::link(g_temporary, g_target) == 0) {
    ::unlink(g_temporary);  // the file is in place either way
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  // Nor hard links: the name looked at, then a plain rename.
  struct stat st;
  if (::lstat(g_target, &st) == 0) return EEXIST;
  return ::rename(g_temporary, g_target) == 0 ? 0 : errno;
}

}  // namespace

int OpenWholeOutputFile(const char* path, Replacing replacing, int* fd) {
  *fd = -1;
  g_name = path;
  if (!FollowLinks(path)) return OpenInPlace(path, replacing, fd);
  // The file itself is opened first, so that what refuses it (a read-only
  // file, a folder) refuses it as a plain open did.
  int old = OpenRetrying(g_target, O_WRONLY);
  struct stat st;
  if (old < 0) {
    if (errno != ENOENT) return errno;
  } else {
    if (::fstat(old, &st) != 0) {
      int failure = errno;
      ::close(old);
      return failure;
    }
    if (!S_ISREG(st.st_mode)) {  // a device or a FIFO: written directly
      *fd = old;
      return 0;
    }
    if (replacing == Replacing::kNewNameOnly) {
      ::close(old);
      return EEXIST;
    }
  }

  AbandonAtExitToo();
  int temporary = -1;
  if (old < 0 || MayReplace(st)) {
    SignalsHeld held;
    temporary = CreateTemporary();
    if (temporary >= 0) {
      g_replacing = replacing;
      g_open = kTemporary;
    }
  } else {
    errno = EPERM;
  }
  if (temporary < 0) {
    // A new name: the open in place says what is wrong, as it always did.
    if (old < 0) return OpenInPlace(path, replacing, fd);
    // A disk that takes no new file takes no more of the old one either:
    // the run fails as at its first write, but with the old file kept.
    if (errno == ENOSPC || errno == EDQUOT || errno == EIO) {
      ReportRunError(RunErrorNumber(errno), ErrorPlace::kOutputFileTemporary, g_name);
    }
    int failed;
    do {
      failed = ::ftruncate(old, 0);
    } while (failed != 0 && errno == EINTR);
    if (failed != 0) {
      int failure = errno;
      ::close(old);
      return failure;
    }
    *fd = old;
    return 0;
  }
  if (old >= 0) {
    TakeOver(temporary, st);
    ::close(old);  // opened only to be asked, never written
  }
  *fd = temporary;
  return 0;
}

off_t LockOutputFileForAdding(int guard, const char* path, bool made_new) {
  g_name = path;
  int failed;
  do {
    // flock (Linux, the BSDs) locks the open file: unlike POSIX's fcntl
    // lock, a close of another descriptor of the file does not let it go.
    failed = ::flock(guard, LOCK_EX);
  } while (failed != 0 && errno == EINTR);
  struct stat st;
  if (failed != 0 || ::fstat(guard, &st) != 0) return -1;
  // The run that held the lock may have made the file, failed and removed
  // it: the name then leads elsewhere, or nowhere.
  struct stat now;
  if (::stat(path, &now) != 0 || !IsOneFile(now, st)) {
    errno = ENOENT;
    return -1;
  }
  AbandonAtExitToo();
  g_made_new = made_new && std::strlen(path) < sizeof g_target;
  if (g_made_new) std::strcpy(g_target, path);
  g_guard = guard;
  g_old_length = st.st_size;
  g_kept_length = st.st_size;
  g_open = kAdding;
  return st.st_size;
}

void KeepOutputFileEnd(off_t old_length, off_t kept_length) {
  g_old_length = old_length;
  g_kept_length = kept_length;
}

int CloseOutputFile(int fd, bool* name_taken) {
  *name_taken = false;
  if (g_open == kAdding) {
    // New recipes shorter than the run of marks they were written over:
    // the marks left after them go, as they would have gone at the open.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end >= 0 && end < g_old_length) {
      int failed;
      do {
        failed = ::ftruncate(fd, end);
      } while (failed != 0 && errno == EINTR);
      if (failed != 0) {
        ReportRunError(RunErrorNumber(errno), ErrorPlace::kAppendFileTruncate, g_name);
      }
    }
  }
  if (::close(fd) != 0 && errno != EINTR) return errno;
  if (g_open == kAdding) {
    g_open = kNothing;
    ::close(g_guard);  // lets the lock go; nothing was written through it
    g_guard = -1;
    return 0;
  }
  if (g_open != kTemporary) return 0;
  SignalsHeld held;
  int failure = PutInPlace();
  if (failure == 0) {
    g_open = kNothing;
    return 0;
  }
  if (failure == EEXIST && g_replacing == Replacing::kNewNameOnly) {
    AbandonOutputFile();
    *name_taken = true;
    return 0;
  }
  errno = failure;
  ReportRunError(RunErrorNumber(failure), ErrorPlace::kOutputFilePutInPlace, g_name);
}

void AbandonOutputFile() {
  const int open = g_open;
  g_open = kNothing;
  if (open == kNothing) return;
  const int saved_errno = errno;
  if (open == kTemporary) {
    ::unlink(g_temporary);
  } else if (g_made_new) {
    ::unlink(g_target);  // made by this run: gone again, the lock still held
  } else {
    // Back to the old length: what the run added after it goes, and the
    // marks it wrote over come back.  A place the run could not write (past
    // a file-size limit) it did not change either: the first write that
    // fails ends the mending.
    const off_t kept = g_kept_length;
    const off_t old = g_old_length;
    int failed;
    do {
      failed = ::ftruncate(g_guard, old);
    } while (failed != 0 && errno == EINTR);
    for (off_t at = kept; failed == 0 && at < old;) {
      std::size_t size = old - at < static_cast<off_t>(sizeof kCtrlZs.bytes)
                             ? static_cast<std::size_t>(old - at)
                             : sizeof kCtrlZs.bytes;
      ssize_t n = ::pwrite(g_guard, kCtrlZs.bytes, size, at);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      at += n;
    }
  }
  errno = saved_errno;
}
