// The run-time error report.
//
// A file operation that fails where the program has no message of its own
// ends the program with "Runtime error NNN at SSSS:OOOO." on standard output
// and exit code NNN.  NNN is the error number (see RunErrorNumber); the place
// is the id of the call site that found the failure: the high half names the
// unit, the low half the site inside it (see the ErrorPlace constants).
#ifndef LADLE_SHARED_FILES_RUN_ERROR_HPP
#define LADLE_SHARED_FILES_RUN_ERROR_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

// Error numbers of the report.
enum : int {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrTooManyOpenFiles = 4,
  kErrAccessDenied = 5,
  kErrInvalidHandle = 6,
  kErrShortRead = 100,
  kErrDiskFull = 101,
  kErrWriteProtected = 150,
  kErrDeviceFailure = 162,
};

// Call-site ids: unit in the high 16 bits, site in the low 16 bits.
namespace ErrorPlace {
constexpr std::uint32_t kTextReaderRead = 0x0001'0002;
constexpr std::uint32_t kTextReaderClose = 0x0001'0003;
constexpr std::uint32_t kTextWriterWrite = 0x0002'0002;
constexpr std::uint32_t kTextWriterClose = 0x0002'0003;
constexpr std::uint32_t kAppendFileRead = 0x0002'0004;        // the old end of a file appended to
constexpr std::uint32_t kAppendFileTruncate = 0x0002'0005;    // its Ctrl-Z marks written over
constexpr std::uint32_t kOutputFileMode = 0x0002'0006;        // an old file's bits on the new one
constexpr std::uint32_t kOutputFilePutInPlace = 0x0002'0007;  // the finished file renamed
constexpr std::uint32_t kAppendFileLock = 0x0002'0008;        // the lock of a file added to
constexpr std::uint32_t kOutputFileTemporary =
    0x0002'0009;                                        // no temporary (full disk, no descriptor)
constexpr std::uint32_t kOutputFileSync = 0x0002'000A;  // the finished file to the disk
constexpr std::uint32_t kRecordFileRead = 0x0004'0001;
constexpr std::uint32_t kRecordFileClose = 0x0004'0002;
constexpr std::uint32_t kLossReport = 0x0005'0000;       // + site
constexpr std::uint32_t kBatchMain = 0x0010'0000;        // + site
constexpr std::uint32_t kInteractiveMain = 0x0020'0000;  // + site
}  // namespace ErrorPlace

// Maps an errno value onto the report's error numbers.  `path`, when given,
// is the file the call was about: ENOENT for a path whose folder does not
// exist becomes "path not found" (3) instead of "file not found" (2).
int RunErrorNumber(int errno_value, const char* path = nullptr);

// The report's text without its line end, e.g. "Runtime error 101 at 0002:0002."
struct RunErrorReport {
  char text[40];
  std::size_t length;
  std::string_view View() const { return std::string_view(text, length); }
};
RunErrorReport RunErrorText(int number, std::uint32_t place);

// Takes the way out (way_out.hpp: the import file back as it was, the
// terminal given back), flushes and closes standard output through whatever layer registered a
// flush (see SetStandardOutputFlush), writes the report to file descriptor 1
// and ends the process with `number` as its exit code.  A report that would
// follow an unfinished line on standard output (a write that failed
// half-way) starts on a line of its own, where a reader looking for
// "Runtime error" at the start of a line finds it: the report watches what
// WriteAll (file_calls.hpp) writes to descriptor 1 from the start on.
// `file`, when given, is the name of the file the failed call was about, as
// the user gave it; the echo names it.
[[noreturn]] void ReportRunError(int number, std::uint32_t place, const char* file = nullptr);

// For a run whose standard output carries the import file: the report is
// not written there (the echo then tells it whole).
void KeepRunErrorReportOffStandardOutput();

// What the report tells on standard error, after the report itself (see
// error_reasons.hpp): given the report's text without its line end, its
// number, the errno value when the report began, the file's name or
// nullptr, and whether the report went to standard output.  One hook.
struct RunErrorEcho {
  std::string_view report;
  int number;
  int errno_value;
  const char* file;
  bool on_standard_output;
};
void SetRunErrorEcho(void (*echo)(const RunErrorEcho& what));

// Registers the flush of the buffered standard output writer, called by
// ReportRunError before the report.  Failures there are not reported again.
void SetStandardOutputFlush(void (*flush)());

#endif  // LADLE_SHARED_FILES_RUN_ERROR_HPP
