#include "shared/cli/error_reasons.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/cli/stream_console.hpp"
#include "shared/files/output_file.hpp"
#include "shared/files/run_error.hpp"
#include "shared/files/same_file.hpp"

namespace ErrorReasons {
namespace {

const char* g_program = "";

// True when a line on standard output may never reach the user's eyes: it
// goes to a file or a pipe, not to the terminal or where standard error goes.
bool StandardOutputIsAside() {
  if (::isatty(1)) return false;
  struct stat out, err;
  // When either stream cannot be examined, for example because it is closed, the answer is true,
  // so the message is still written.
  if (::fstat(1, &out) != 0 || ::fstat(2, &err) != 0) return true;
  return !IsOneFile(out, err);
}

// The one writer of every "PROGRAM: ..." line: the program, BEFORE, NAME as
// the user typed it, then AFTER and LAST.
void WriteProgramLine(std::string_view before, std::string_view name = std::string_view(),
                      std::string_view after = std::string_view(),
                      std::string_view last = std::string_view()) {
  StreamConsole::WriteText(g_program);
  StreamConsole::WriteText(": ");
  if (!before.empty()) StreamConsole::WriteText(before);
  if (!name.empty()) StreamConsole::WriteName(name);
  if (!after.empty()) StreamConsole::WriteText(after);
  StreamConsole::WriteText(last, true);
}

// "PROGRAM: FILE: REASON" after every report; the report itself goes in
// front of the file ("PROGRAM: Runtime error 101 at 0002:0002: FILE: REASON")
// when the user cannot see it on the terminal, so it is told only once there.
void EchoRunError(const RunErrorEcho& what) {
  // "Runtime error 101 at 0002:0002: ", or nothing.
  char report[sizeof RunErrorReport::text + 2];
  std::size_t length = 0;
  if (!what.on_standard_output || StandardOutputIsAside()) {
    std::string_view text = what.report.substr(0, sizeof RunErrorReport::text);
    if (!text.empty() && text.back() == '.') text.remove_suffix(1);
    std::memcpy(report, text.data(), text.size());
    length = text.size();
    report[length++] = ':';
    report[length++] = ' ';
  }
  std::string_view file = what.file != nullptr ? what.file : "";
  WriteProgramLine(std::string_view(report, length), file, file.empty() ? "" : ": ",
                   RunErrorReason(what.number, what.errno_value));
}

// The error code each report number stands for when the failure left none.
int ErrnoOfNumber(int number) {
  switch (number) {
    case kErrFileNotFound:
    case kErrPathNotFound:
      return ENOENT;
    case kErrTooManyOpenFiles:
      return EMFILE;
    case kErrAccessDenied:
      return EACCES;
    case kErrInvalidHandle:
      return EBADF;
    case kErrDiskFull:
      return ENOSPC;
    case kErrWriteProtected:
      return EROFS;
    default:
      return EIO;
  }
}

// "PROGRAM: NAME: extended attributes not kept: REASON": the replaced
// file's attributes (ACLs) that the new one could not take.
void TellAttributesNotKept(const char* name, int errno_value) {
  WriteProgramLine(std::string_view(), name,
                   ": extended attributes not kept: ", std::strerror(errno_value));
}

// "PROGRAM: waiting for NAME: another program is using it": the lock of a
// file to add to, held for more than a moment.
void TellWaitingForLock(const char* name) {
  WriteProgramLine("waiting for ", name, ": another program is using it");
}

}  // namespace

void Start(const char* program) {
  g_program = program;
  SetRunErrorEcho(EchoRunError);
  SetOutputFileNotices(TellAttributesNotKept, TellWaitingForLock);
}

const char* Program() {
  return g_program;
}

void WriteReason(const char* name, std::string_view text) {
  WriteProgramLine(std::string_view(), name, ": ", text);
}

void WriteLine(std::string_view text) {
  WriteProgramLine(text);
}

void WriteNamed(std::string_view before, std::string_view name, std::string_view after) {
  WriteProgramLine(before, name, after);
}

void WriteSystemReason(const char* name, int errno_value) {
  WriteReason(name, std::strerror(errno_value));
}

void WriteHelpHint() {
  StreamConsole::WriteText("Try '");
  StreamConsole::WriteText(g_program);
  StreamConsole::WriteText(" --help'.", true);
}

void WriteUsage(std::string_view help) {
  constexpr std::string_view kFirst = "Usage: ";
  constexpr std::string_view kUnder = "       ";  // under the program's name
  std::string_view rest = help;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    const bool synopsis = rest.size() == help.size() ? line.substr(0, kFirst.size()) == kFirst
                                                     : line.substr(0, kUnder.size()) == kUnder;
    if (!synopsis) break;
    StreamConsole::WriteText(line, true);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  WriteHelpHint();
}

void EchoFailure(std::string_view line) {
  if (StandardOutputIsAside()) WriteProgramLine(line);
}

std::string_view RunErrorReason(int number, int errno_value) {
  // A read that meets the end of the file sets no errno, so errno_value is not consulted.
  if (number == kErrShortRead) return "the file is shorter than its record";
  // An errno that does not match the report number may be left from another call and is ignored:
  // kErrDiskFull with errno 0 gives the words for ENOSPC.
  bool fits = errno_value != 0 && (RunErrorNumber(errno_value) == number ||
                                   (number == kErrPathNotFound && errno_value == ENOENT));
  return std::strerror(fits ? errno_value : ErrnoOfNumber(number));
}

}  // namespace ErrorReasons
