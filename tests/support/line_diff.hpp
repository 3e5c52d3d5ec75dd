// Comparing two files' bytes in a test: on a difference the failure shows
// the first lines that differ, numbered, with their bytes escaped ("\r",
// "\x1A"), instead of the two whole files.
//
//   EXPECT_PRED_FORMAT2(SameBytes, ReadFile("out.lw"), Fixture("recipes.expected.lw"));
#ifndef LADLE_TESTS_SUPPORT_LINE_DIFF_HPP
#define LADLE_TESTS_SUPPORT_LINE_DIFF_HPP

#include <gtest/gtest.h>

#include <string>

// The lines from the first one where `actual` and `expected` differ (at
// most `shown` of them), each as "line N" with both versions escaped; empty
// when they are the same.  Lines end after '\n'.
std::string LineDiff(const std::string& actual, const std::string& expected, int shown = 3);

// For EXPECT_PRED_FORMAT2: success when the bytes are the same, otherwise a
// failure that names both expressions and shows LineDiff.
testing::AssertionResult SameBytes(const char* actual_text, const char* expected_text,
                                   const std::string& actual, const std::string& expected);

#endif  // LADLE_TESTS_SUPPORT_LINE_DIFF_HPP
