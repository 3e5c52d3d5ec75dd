// The line diff a failing comparison of two files shows.
#include "tests/support/line_diff.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LineDiff, SameBytesShowNothing) {
  EXPECT_EQ(LineDiff("a\r\nb\r\n", "a\r\nb\r\n"), "");
  EXPECT_TRUE(SameBytes("x", "y", "a\n", "a\n"));
}

TEST(LineDiff, ShowsTheFirstDifferingLinesNumberedWithTheirBytesEscaped) {
  const std::string expected = "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n";
  const std::string actual = "one\r\ntwo\tx\r\nthree\r\nfour\x1A\r\nfive\r\nsix \"\\\r\n";
  EXPECT_EQ(LineDiff(actual, expected, 2),
            "  line 2\n"
            "    actual:   \"two\\tx\\r\\n\"\n"
            "    expected: \"two\\r\\n\"\n"
            "  line 4\n"
            "    actual:   \"four\\x1A\\r\\n\"\n"
            "    expected: \"four\\r\\n\"\n");
}

TEST(LineDiff, AFileThatEndsEarlyShowsItsEnd) {
  // The actual side has one line and the expected side two, so index 1 is past the end of the
  // first only.
  EXPECT_EQ(LineDiff("a\n", "a\nb"),
            "  line 2\n"
            "    actual:   (end of file)\n"
            "    expected: \"b\"\n");
}

TEST(LineDiff, FailureNamesBothSidesAndTheirSizesButNotTheWholeFiles) {
  std::string long_file;
  // Ten lines of 8 bytes, ninety of 9 and a hundred of 10 make the 1890 bytes named in the
  // message.
  for (int i = 0; i < 200; ++i) long_file += "line " + std::to_string(i) + "\r\n";
  std::string changed = long_file;
  changed[changed.find("line 150")] = 'L';
  testing::AssertionResult result = SameBytes("written", "fixture", changed, long_file);
  ASSERT_FALSE(result);
  std::string message = result.message();
  // Searching backwards from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(message.rfind("written (1890 bytes) differs from fixture (1890 bytes):\n", 0), 0u)
      << message;
  EXPECT_NE(message.find("  line 151\n    actual:   \"Line 150\\r\\n\""), std::string::npos)
      << message;
  EXPECT_LT(message.size(), 200u) << message;
}

}  // namespace
