#include "shared/files/output_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/select.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "shared/files/file_calls.hpp"
#include "shared/files/line_stop.hpp"
#include "shared/files/run_error.hpp"
#include "shared/files/same_file.hpp"
#include "shared/files/way_out.hpp"

namespace {

enum : int { kNothing = 0, kTemporary = 1, kAdding = 2 };

// The output file of the run, shared with the way out (which a signal
// handler may take).
struct State {
  volatile sig_atomic_t open =
      kNothing;  // what the run has open: nothing, a temporary, a file added to
  Replacing replacing = Replacing::kAnyFile;  // how the temporary goes into place
  const char* name = nullptr;    // the file as the user named it, for the run-time error report
  int folder = -1;               // the target's folder (O_PATH): the temporary lives beside it
  char target[NAME_MAX + 1];     // the name in `folder` the temporary goes to
  char temporary[NAME_MAX + 1];  // ".NAME.XXXXXX" in `folder`, NAME cut to fit
  int old = -1;            // the file replaced, open: its owners and attributes go over (-1: none)
  struct stat old_status;  // its status; for a new name, only the mode it gets
  bool made_target = false;        // `old` was made by this run (through a link that led nowhere)
  int guard = -1;                  // the added-to file's lock and way back
  volatile off_t old_length = 0;   // the added-to file's length before the run
  volatile off_t kept_length = 0;  // where the new recipes start, over the marks up to old_length
  void (*attributes_notice)(const char* name, int errno_value) = nullptr;  // attributes not kept
  void (*lock_notice)(const char* name) = nullptr;  // the lock is held by another program
  // The old file's extended attributes (their names, then one value at a
  // time): the largest list and value the system has.
  char attribute_names[65536];
  char attribute_value[65536];
};

State g_state;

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
// either known to the way out or in place.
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

// Closes what the state holds open and forgets it.
void Forget() {
  if (g_state.old >= 0) CloseFile(g_state.old);
  if (g_state.folder >= 0) CloseFile(g_state.folder);
  g_state.old = -1;
  g_state.folder = -1;
  g_state.made_target = false;
}

// The added-to file back to its old length, with the marks the run wrote
// over written back.  A place the run could not write (past a file-size
// limit) it did not change either: the first write that fails ends the
// mending.  Only calls that are safe in a signal handler.
void CutBack() {
  const off_t kept = g_state.kept_length;
  const off_t old = g_state.old_length;
  bool failed = TruncateFile(g_state.guard, old) != 0;
  failed = failed || (kept < old && ::lseek(g_state.guard, kept, SEEK_SET) != kept);
  for (off_t at = kept; !failed && at < old;) {
    std::size_t size = old - at < static_cast<off_t>(sizeof kCtrlZs.bytes)
                           ? static_cast<std::size_t>(old - at)
                           : sizeof kCtrlZs.bytes;
    long n = WriteSome(g_state.guard, kCtrlZs.bytes, size);
    failed = n <= 0;
    if (!failed) at += n;
  }
}

// The output file's undo step: the temporary removed (and a file this run
// made through a link that led nowhere), or the added-to file cut back.
// Safe in a signal handler; taken again, it does nothing.
void UndoOutputFile(WayOutFrom) {
  const int open = g_state.open;
  g_state.open = kNothing;
  if (open == kNothing) return;
  const int saved_errno = errno;
  if (open == kTemporary) {
    ::unlinkat(g_state.folder, g_state.temporary, 0);
    struct stat st;
    if (g_state.made_target &&
        ::fstatat(g_state.folder, g_state.target, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        IsOneFile(st, g_state.old_status)) {
      ::unlinkat(g_state.folder, g_state.target, 0);
    }
  } else {
    CutBack();
  }
  errno = saved_errno;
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

// Splits `path` into its folder, opened into g_state.folder (O_PATH: only
// looked up, as far as the user may search), and its last part, kept in
// g_state.target.  0 or errno.
int OpenFolderOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* base = slash == nullptr ? path : slash + 1;
  const std::size_t base_length = std::strlen(base);
  if (base_length == 0 || base_length > NAME_MAX) return base_length == 0 ? EISDIR : ENAMETOOLONG;
  std::memcpy(g_state.target, base, base_length + 1);
  char folder[PATH_MAX];
  std::size_t length = slash == nullptr ? 0 : static_cast<std::size_t>(slash - path);
  if (length >= sizeof folder) return ENAMETOOLONG;
  if (slash == nullptr) {
    folder[length++] = '.';
  } else {
    std::memcpy(folder, path, length);
    if (length == 0) folder[length++] = '/';
  }
  folder[length] = '\0';
  g_state.folder = OpenInFolder(AT_FDCWD, folder, O_PATH | O_DIRECTORY, 0);
  return g_state.folder >= 0 ? 0 : errno;
}

// Creates the temporary in g_state.folder, new (O_EXCL) and readable by the
// run's own user alone until it is finished; its name is left in
// g_state.temporary.  The name is ".NAME.XXXXXX", NAME cut where the whole
// would pass the longest name the system takes.  The descriptor, or -1
// with errno set.
int CreateTemporary() {
  constexpr std::size_t kLongestKept = NAME_MAX - 8;  // the dots and the six letters
  std::size_t length = std::strlen(g_state.target);
  if (length > kLongestKept) length = kLongestKept;
  char* at = g_state.temporary;
  *at++ = '.';
  std::memcpy(at, g_state.target, length);
  at += length;
  *at++ = '.';
  at[6] = '\0';
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    FillRandom(at, attempt);
    int fd = OpenInFolder(g_state.folder, g_state.temporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// False when a rename cannot put a new file over `old`, although the run may
// write it: another user's file in a folder with the sticky bit (/tmp).
bool MayReplace(const struct stat& old) {
  const uid_t me = ::geteuid();
  if (old.st_uid == me || me == 0) return true;
  struct stat folder;
  return ::fstat(g_state.folder, &folder) != 0 || (folder.st_mode & S_ISVTX) == 0 ||
         folder.st_uid == me;
}

// The mode a plain open gives a new file: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return 0666 & ~mask;
}

// Writing in place, as the programs always did: where the folder takes no
// temporary.
int OpenInPlace(const char* path, Replacing replacing, int* fd) {
  int flags = O_WRONLY | O_CREAT | (replacing == Replacing::kNewNameOnly ? O_EXCL : O_TRUNC);
  *fd = OpenRetrying(path, flags);
  return *fd < 0 ? errno : 0;
}

// FindLinkedFile's answer when no name leads to the file opened.
constexpr int kNoName = -1;

// A regular file opened through a symbolic link: where the kernel found it,
// from /proc/self/fd, into g_state.folder and g_state.target.  0, errno
// when its folder does not open, or kNoName when that path does not lead to
// the very file (a file whose name is gone, one reached through
// /proc/PID/fd/N): it is written in place then.
int FindLinkedFile(int fd, const struct stat& opened) {
  char link[32];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char path[PATH_MAX];
  ssize_t n = ::readlink(link, path, sizeof path);
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path || path[0] != '/') return kNoName;
  path[n] = '\0';
  int failure = OpenFolderOf(path);
  if (failure != 0) return failure == ENOENT || failure == ENOTDIR ? kNoName : failure;
  struct stat st;
  if (::fstatat(g_state.folder, g_state.target, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      IsOneFile(st, opened)) {
    return 0;
  }
  return kNoName;
}

// The temporary for `path`, the name opened or to be made; on success the
// state holds it.  0, or the errno of the temporary that could not be made.
int StartTemporary(Replacing replacing, int* fd) {
  SignalsHeld held;
  int temporary = CreateTemporary();
  if (temporary < 0) return errno;
  g_state.replacing = replacing;
  g_state.open = kTemporary;
  AddWayOutStep(UndoOutputFile);
  *fd = temporary;
  return 0;
}

// A new name: the temporary beside it.  Where none can be made, the open in
// place says what is wrong, as it always did.
int OpenNewName(const char* path, Replacing replacing, int* fd) {
  g_state.old_status.st_mode = NewFileMode();
  if (OpenFolderOf(path) == 0 && StartTemporary(replacing, fd) == 0) return 0;
  Forget();
  return OpenInPlace(path, replacing, fd);
}

// Whether `error`, making the temporary, is the folder refusing a new file
// to this user: the one case where the old file is written in place.
bool RefusedForPermission(int error) {
  return error == EACCES || error == EPERM;
}

// True when the temporary has the attribute `name` already with the value
// in g_state.attribute_value (a security label the system gave it, say): nothing
// to set, and nothing to fail.
bool HasAttribute(int temporary, const char* name, std::size_t size) {
  static char own[sizeof g_state.attribute_value];
  ssize_t n = ::fgetxattr(temporary, name, own, sizeof own);
  return n >= 0 && static_cast<std::size_t>(n) == size &&
         std::memcmp(own, g_state.attribute_value, size) == 0;
}

// The old file's extended attributes (POSIX ACLs among them) on the
// temporary; an ACL the temporary took from its folder and the old file had
// not is taken off.  0, or the errno of the first that would not go over.
int CopyAttributes(int temporary) {
  int failure = 0;
  ssize_t listed =
      ::flistxattr(g_state.old, g_state.attribute_names, sizeof g_state.attribute_names);
  if (listed < 0) return errno == ENOTSUP ? 0 : errno;
  bool had_acl = false;
  for (ssize_t at = 0; at < listed;) {
    const char* name = g_state.attribute_names + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    if (std::strcmp(name, "system.posix_acl_access") == 0) had_acl = true;
    ssize_t size =
        ::fgetxattr(g_state.old, name, g_state.attribute_value, sizeof g_state.attribute_value);
    if (size >= 0 && HasAttribute(temporary, name, static_cast<std::size_t>(size))) continue;
    if (size < 0 || ::fsetxattr(temporary, name, g_state.attribute_value,
                                static_cast<std::size_t>(size), 0) != 0) {
      if (failure == 0) failure = errno;
    }
  }
  if (!had_acl && ::fremovexattr(temporary, "system.posix_acl_access") != 0 && errno != ENODATA &&
      errno != ENOTSUP && failure == 0) {
    failure = errno;
  }
  return failure;
}

// The finished temporary made like the file it replaces: owner and group
// (the group alone where both are refused), extended attributes, then the
// mode, last, just before the rename.  A set-user or set-group bit goes
// over only with the owner or group it belongs to.  The data on the disk
// before the rename over an old file, so that after a power cut the name
// holds the old file or the whole new one.
void Finish(int temporary) {
  mode_t mode = g_state.old_status.st_mode & 07777;
  if (g_state.old >= 0) {
    const struct stat& old = g_state.old_status;
    if (::fchown(temporary, old.st_uid, old.st_gid) != 0) {
      mode &= static_cast<mode_t>(~S_ISUID);
      if (::fchown(temporary, static_cast<uid_t>(-1), old.st_gid) != 0) {
        mode &= static_cast<mode_t>(~S_ISGID);
      }
    }
    int failure = CopyAttributes(temporary);
    if (failure != 0 && g_state.attributes_notice != nullptr)
      g_state.attributes_notice(g_state.name, failure);
  }
  if (::fchmod(temporary, mode) != 0) {
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kOutputFileMode, g_state.name);
  }
  if (g_state.old >= 0 && !g_state.made_target && ::fsync(temporary) != 0 && errno != EINVAL) {
    ReportRunError(RunErrorNumber(errno), ErrorPlace::kOutputFileSync, g_state.name);
  }
}

// Moves the temporary onto the target: 0 or errno.  An old file must still
// be the one the run opened; for a new name only, the name must still be
// free (EEXIST when it is not).
int PutInPlace() {
  const int folder = g_state.folder;
  if (g_state.old >= 0) {
    struct stat st;
    if (::fstatat(folder, g_state.target, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    if (!IsOneFile(st, g_state.old_status)) return ESTALE;  // replaced by another meanwhile
  }
  if (g_state.replacing == Replacing::kAnyFile || g_state.made_target) {
    return RenameInFolder(folder, g_state.temporary, g_state.target);
  }
  // renameat2 is Linux's (3.15, glibc 2.28); the road below is POSIX's.
  if (::renameat2(folder, g_state.temporary, folder, g_state.target, RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the rename that does not replace: a second name,
  // which is never made over an existing one, and the first one goes.
  if (::linkat(folder, g_state.temporary, folder, g_state.target, 0) == 0) {
    ::unlinkat(folder, g_state.temporary, 0);  // the file is in place either way
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  // Nor hard links: the name looked at, then a plain rename.
  struct stat st;
  if (::fstatat(folder, g_state.target, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return RenameInFolder(folder, g_state.temporary, g_state.target);
}

}  // namespace

void SetOutputFileNotices(void (*attributes_not_kept)(const char* name, int errno_value),
                          void (*waiting_for_lock)(const char* name)) {
  g_state.attributes_notice = attributes_not_kept;
  g_state.lock_notice = waiting_for_lock;
}

int OpenWholeOutputFile(const char* path, Replacing replacing, int* fd) {
  *fd = -1;
  struct stat named;
  if (::lstat(path, &named) != 0) {
    if (errno != ENOENT) return errno;
    g_state.name = path;
    return OpenNewName(path, replacing, fd);
  }
  // The name is there: the kernel opens what it leads to, as a plain open
  // would, with its rules for links and files in shared folders.  A link
  // that leads nowhere makes the file it leads to.
  struct stat through;
  const bool leads_nowhere =
      S_ISLNK(named.st_mode) && ::stat(path, &through) != 0 && errno == ENOENT;
  int old = OpenRetrying(path, O_WRONLY | O_CREAT);
  if (old < 0) return errno;
  struct stat st;
  if (::fstat(old, &st) != 0) {
    int failure = errno;
    CloseFile(old);
    return failure;
  }
  if (!S_ISREG(st.st_mode)) {  // a device or a FIFO: written directly
    *fd = old;
    return 0;
  }
  if (replacing == Replacing::kNewNameOnly && !leads_nowhere) {
    CloseFile(old);
    return EEXIST;
  }
  g_state.name = path;
  g_state.old = old;
  g_state.old_status = st;
  g_state.made_target = leads_nowhere;
  if (leads_nowhere) g_state.old_status.st_mode = S_IFREG | NewFileMode();
  int failure = S_ISLNK(named.st_mode) ? FindLinkedFile(old, st) : OpenFolderOf(path);
  if (failure == 0) failure = MayReplace(st) ? StartTemporary(replacing, fd) : EPERM;
  if (failure == 0) return 0;
  if (failure != kNoName && !RefusedForPermission(failure)) {
    // No temporary for a reason of the disk or the system: the run fails as
    // at its first write, with the old file kept (and no file made).
    struct stat made;
    if (leads_nowhere && g_state.folder >= 0 &&
        ::fstatat(g_state.folder, g_state.target, &made, AT_SYMLINK_NOFOLLOW) == 0 &&
        IsOneFile(made, st)) {
      ::unlinkat(g_state.folder, g_state.target, 0);
    }
    errno = failure;
    ReportRunError(RunErrorNumber(failure), ErrorPlace::kOutputFileTemporary, path);
  }
  // The folder takes no new file from this user, or the file has no name
  // that leads to it: written in place, as it always was.
  g_state.old = -1;
  Forget();
  failure = TruncateFile(old, 0);
  if (failure != 0) {
    CloseFile(old);
    return failure;
  }
  *fd = old;
  return 0;
}

off_t LockOutputFileForAdding(int guard, const char* path) {
  // Held by another program: the run waits, through the file wait hook
  // where one is set (the screens show it and answer keys and signals
  // meanwhile), else a moment at a time, telling the wait once after a
  // second.
  constexpr int kStepMs = 50;
  constexpr int kQuietSteps = 1000 / kStepMs;
  int failed;
  // flock (Linux, the BSDs) locks the open file: unlike POSIX's fcntl lock,
  // a close of another descriptor of the file does not let it go.
  for (int steps = 0; (failed = ::flock(guard, LOCK_EX | LOCK_NB)) != 0; ++steps) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) break;
    if (CallFileWaitHook(-1, FileWait::kLock)) continue;
    if (steps == kQuietSteps && g_state.lock_notice != nullptr) g_state.lock_notice(path);
    struct timespec step {
      0, kStepMs * 1000000L
    };
    ::pselect(0, nullptr, nullptr, nullptr, &step, nullptr);
  }
  struct stat st;
  if (failed != 0 || ::fstat(guard, &st) != 0) return -1;
  // The run that held the lock may have replaced or removed the file: the
  // name then leads elsewhere, or nowhere.
  struct stat now;
  if (::stat(path, &now) != 0 || !IsOneFile(now, st)) {
    errno = ENOENT;
    return -1;
  }
  SignalsHeld held;
  Forget();
  g_state.name = path;
  g_state.guard = guard;
  g_state.old_length = st.st_size;
  g_state.kept_length = st.st_size;
  g_state.open = kAdding;
  AddWayOutStep(UndoOutputFile);
  return st.st_size;
}

void KeepOutputFileEnd(off_t old_length, off_t kept_length) {
  // A 64-bit off_t is two stores on a 32-bit machine: no handler may read
  // the pair half written.
  SignalsHeld held;
  g_state.old_length = old_length;
  g_state.kept_length = kept_length;
}

int CloseOutputFile(int fd, bool* name_taken, int* kept) {
  *name_taken = false;
  if (g_state.open == kAdding) {
    // New recipes shorter than the run of marks they were written over:
    // the marks left after them go, as they would have gone at the open.
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end >= 0 && end < g_state.old_length) {
      int failure = TruncateFile(fd, end);
      if (failure != 0) {
        errno = failure;
        ReportRunError(RunErrorNumber(failure), ErrorPlace::kAppendFileTruncate, g_state.name);
      }
    }
    if (CloseFile(fd) != 0) return errno;
    g_state.open = kNothing;
    CloseFile(g_state.guard);  // lets the lock go; nothing was written through it
    g_state.guard = -1;
    return 0;
  }
  if (g_state.open != kTemporary) return CloseFile(fd);
  Finish(fd);
  if (CloseFile(fd) != 0) return errno;
  SignalsHeld held;
  int failure = PutInPlace();
  if (failure == 0) {
    g_state.open = kNothing;
    Forget();
    return 0;
  }
  if (failure == EEXIST && g_state.replacing == Replacing::kNewNameOnly) {
    if (kept != nullptr) *kept = OpenInFolder(g_state.folder, g_state.temporary, O_RDONLY, 0);
    UndoOutputFile(WayOutFrom::kProgram);
    Forget();
    *name_taken = true;
    return 0;
  }
  errno = failure;
  ReportRunError(RunErrorNumber(failure), ErrorPlace::kOutputFilePutInPlace, g_state.name);
}
