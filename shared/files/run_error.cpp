#include "shared/files/run_error.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/files/file_calls.hpp"
#include "shared/files/way_out.hpp"

namespace {

// What the report is set up with, and what it watches.
struct Report {
  void (*flush_stdout)() = nullptr;             // the messages' writer, flushed first
  void (*echo)(const RunErrorEcho&) = nullptr;  // the line after the report
  bool report_off_standard_output = false;      // the report goes to standard error
  bool stdout_line_ended = true;  // the last byte written to standard output ended a line
};

Report g_report;

void NoteWrite(int fd, char last_byte) {
  if (fd == 1) g_report.stdout_line_ended = last_byte == '\n';
}

// The watch is set before main runs, so no write goes unseen.
[[maybe_unused]] const bool kWatching = (SetWriteWatch(NoteWrite), true);

// True when the folder part of `path` exists (or the path has none).
bool FolderExists(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return true;
  std::size_t length = static_cast<std::size_t>(slash - path);
  char folder[PATH_MAX];
  if (length >= sizeof folder) return false;
  std::memcpy(folder, path, length);
  folder[length] = '\0';
  if (length == 0) std::strcpy(folder, "/");
  struct stat st;
  return ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode);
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

RunErrorReport RunErrorText(int number, std::uint32_t place) {
  RunErrorReport report;
  int length = std::snprintf(report.text, sizeof report.text, "Runtime error %03d at %04X:%04X.",
                             number % 1000, static_cast<unsigned>(place >> 16),
                             static_cast<unsigned>(place & 0xFFFF));
  report.length = static_cast<std::size_t>(length);
  return report;
}
void SetRunErrorEcho(void (*echo)(const RunErrorEcho& what)) {
  g_report.echo = echo;
}
void KeepRunErrorReportOffStandardOutput() {
  g_report.report_off_standard_output = true;
}
void SetStandardOutputFlush(void (*flush)()) {
  g_report.flush_stdout = flush;
}

void ReportRunError(int number, std::uint32_t place, const char* file) {
  // Only one report, even when the flush below fails and reports again.
  static bool reporting = false;
  if (!reporting) {
    reporting = true;
    int cause = errno;
    TakeWayOut(WayOutFrom::kRunError);  // the import file as it was before the run
    if (g_report.flush_stdout != nullptr) g_report.flush_stdout();
    std::fflush(stdout);
    RunErrorReport report = RunErrorText(number, place);
    if (!g_report.report_off_standard_output) {
      // After an unfinished line, the report starts on a line of its own.
      char text[sizeof report.text + 1];
      std::size_t length = 0;
      if (!g_report.stdout_line_ended) text[length++] = '\n';
      std::memcpy(text + length, report.text, report.length);
      length += report.length;
      text[length++] = '\n';
      WriteSome(1, text, length);  // nowhere to tell a failure
    }
    if (g_report.echo != nullptr)
      g_report.echo({report.View(), number, cause, file, !g_report.report_off_standard_output});
  }
  std::_Exit(number & 0xFF);
}
