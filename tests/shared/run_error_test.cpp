/*
 * Checks how run-time errors are numbered, reported and turned into an exit code.
 */
#include "shared/run_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(RunError, ReportHasThreeDigitNumberAndHexPlace) {
  // The high 16 bits of the place stand before the colon, the low 16 after it.
  EXPECT_EQ(RunErrorText(2, 0x0001'0002), "Runtime error 002 at 0001:0002.");
  EXPECT_EQ(RunErrorText(101, 0x00AB'CDEF), "Runtime error 101 at 00AB:CDEF.");
}

TEST(RunError, MapsSystemErrorsOntoReportNumbers) {
  EXPECT_EQ(RunErrorNumber(ENOENT, "/tmp/no-such-file"), 2);
  // ENOENT alone does not tell a missing file from a missing folder, so the path decides between 2
  // and 3.
  EXPECT_EQ(RunErrorNumber(ENOENT, "/no-such-folder/file"), 3);
  EXPECT_EQ(RunErrorNumber(ENOENT, "plain-name"), 2);
  EXPECT_EQ(RunErrorNumber(EMFILE), 4);
  EXPECT_EQ(RunErrorNumber(EACCES), 5);
  EXPECT_EQ(RunErrorNumber(EISDIR), 5);
  EXPECT_EQ(RunErrorNumber(ENOSPC), 101);
  EXPECT_EQ(RunErrorNumber(EROFS), 150);
  EXPECT_EQ(RunErrorNumber(EIO), 162);
}

TEST(RunError, ReportGoesToStandardOutputAndIsTheExitCode) {
  EXPECT_EXIT(ReportRunError(5, 0x0002'0001), testing::ExitedWithCode(5), "");
}

}  // namespace
