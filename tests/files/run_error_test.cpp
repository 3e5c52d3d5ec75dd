#include "shared/files/run_error.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

TEST(RunError, ReportHasThreeDigitNumberAndHexPlace) {
  EXPECT_EQ(RunErrorText(2, 0x0001'0002).View(), "Runtime error 002 at 0001:0002.");
  EXPECT_EQ(RunErrorText(101, 0x00AB'CDEF).View(), "Runtime error 101 at 00AB:CDEF.");
}

TEST(RunError, MapsSystemErrorsOntoReportNumbers) {
  EXPECT_EQ(RunErrorNumber(ENOENT, "/tmp/no-such-file"), 2);
  EXPECT_EQ(RunErrorNumber(ENOENT, "/no-such-folder/file"), 3);
  EXPECT_EQ(RunErrorNumber(ENOENT, "plain-name"), 2);
  EXPECT_EQ(RunErrorNumber(EMFILE), 4);
  EXPECT_EQ(RunErrorNumber(EACCES), 5);
  EXPECT_EQ(RunErrorNumber(EISDIR), 5);
  EXPECT_EQ(RunErrorNumber(ENOSPC), 101);
  EXPECT_EQ(RunErrorNumber(EROFS), 150);
  EXPECT_EQ(RunErrorNumber(EIO), 162);
}

// The death test sees only standard error, so the child swaps the streams:
// what the report writes to standard output reaches the check, and anything
// written to standard error is thrown away.
void ReportWithStandardOutputShown(int number, std::uint32_t place) {
  int shown = dup(2);
  int discarded = open("/dev/null", O_WRONLY);
  dup2(discarded, 2);
  dup2(shown, 1);
  ReportRunError(number, place);
}

TEST(RunError, ReportGoesToStandardOutputAndIsTheExitCode) {
  EXPECT_EXIT(ReportWithStandardOutputShown(5, 0x0002'0001), testing::ExitedWithCode(5),
              "^Runtime error 005 at 0002:0001\\.\r?\n$");
}

}  // namespace
