// The words a run-time error report is told with on standard error.
#include "shared/cli/error_reasons.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "shared/files/run_error.hpp"

namespace {

struct ReasonCase {
  int number;
  int errno_value;
  const char* reason;
};

TEST(RunErrorReason, TheFailuresOwnErrorWhenItGivesTheNumberOtherwiseTheNumbersOwn) {
  const ReasonCase cases[] = {
      {kErrDiskFull, ENOSPC, "No space left on device"},
      {kErrDiskFull, EFBIG, "File too large"},
      {kErrDeviceFailure, EIO, "Input/output error"},
      {kErrAccessDenied, EISDIR, "Is a directory"},
      {kErrPathNotFound, ENOENT, "No such file or directory"},  // a missing folder
      {kErrPathNotFound, ENOTDIR, "Not a directory"},
      // An errno left over from an earlier call, or none, does not give the number:
      // the number's own words are told instead.
      {kErrDiskFull, 0, "No space left on device"},
      {kErrDiskFull, EINTR, "No space left on device"},
      {kErrInvalidHandle, ENOENT, "Bad file descriptor"},
      {kErrWriteProtected, 0, "Read-only file system"},
      {kErrShortRead, 0, "the file is shorter than its record"},
  };
  for (const ReasonCase& c : cases) {
    EXPECT_EQ(std::string(ErrorReasons::RunErrorReason(c.number, c.errno_value)), c.reason)
        << c.number << " " << c.errno_value;
  }
}

}  // namespace
