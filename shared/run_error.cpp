#include "shared/run_error.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void (*g_earlier)() = nullptr;
void (*g_cleanup)() = nullptr;
void (*g_flush_stdout)() = nullptr;
bool (*g_echo)(const std::string&, int, int) = nullptr;
std::atomic<bool> g_stdout_line_ended{true};

// True when the folder part of `path` exists (or the path has none).
bool FolderExists(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return true;
  std::string folder(path, static_cast<std::size_t>(slash - path));
  if (folder.empty()) folder = "/";
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int RunErrorNumber(int errno_value, const char* path) {
  switch (errno_value) {
    case ENOENT:
      return path != nullptr && !FolderExists(path) ? kErrPathNotFound : kErrFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrPathNotFound;
    case EMFILE:
    case ENFILE:
      return kErrTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
      return kErrAccessDenied;
    case EBADF:
      return kErrInvalidHandle;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrDiskFull;
    case EROFS:
      return kErrWriteProtected;
    default:
      return kErrDeviceFailure;
  }
}

std::string RunErrorText(int number, std::uint32_t place) {
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", number % 1000,
                static_cast<unsigned>(place >> 16), static_cast<unsigned>(place & 0xFFFF));
  return text;
}

void SetRunErrorEarlier(void (*settle)()) {
  g_earlier = settle;
}
void SetRunErrorCleanup(void (*cleanup)()) {
  g_cleanup = cleanup;
}
void SetRunErrorEcho(bool (*echo)(const std::string& report, int number, int errno_value)) {
  g_echo = echo;
}
void SetStandardOutputFlush(void (*flush)()) {
  g_flush_stdout = flush;
}
void NoteStandardOutputEnd(bool line_ended) {
  g_stdout_line_ended.store(line_ended, std::memory_order_relaxed);
}

void ReportRunError(int number, std::uint32_t place) {
  // Only one report, even when the flush below fails and reports again.
  static bool reporting = false;
  if (!reporting && g_earlier != nullptr) {
    void (*settle)() = g_earlier;
    g_earlier = nullptr;
    settle();  // does not come back when it reports
  }
  if (!reporting) {
    reporting = true;
    int cause = errno;
    if (g_cleanup != nullptr) g_cleanup();
    if (g_flush_stdout != nullptr) g_flush_stdout();
    std::fflush(stdout);
    std::string text = RunErrorText(number, place);
    bool off_standard_output = g_echo != nullptr && g_echo(text, number, cause);
    if (!off_standard_output) {
      if (!g_stdout_line_ended.load(std::memory_order_relaxed)) text.insert(0, "\n");
      text += "\n";
      ssize_t ignored = ::write(1, text.data(), text.size());
      (void)ignored;
    }
  }
  std::_Exit(number & 0xFF);
}
