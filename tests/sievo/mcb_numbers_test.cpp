/*
 * Checks Mcb::ConvertDecimalNumber from both sides: listed and generated spellings must be
 * accepted with strtod's exact value, and malformed texts must be refused. The accepting test
 * sends its texts through one shared helper, while the refusing test looks at the return value
 * alone.
 */
#include "sievo/mcb_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Every number the grammar takes is the value strtod reads, to the last bit
// and the sign of a zero.
void ExpectStrtodValue(const std::string& text) {
  // The listed texts do not include -12345, so a conversion that returns true without storing a
  // value fails the comparison.
  double value = -12345;
  ASSERT_TRUE(Mcb::ConvertDecimalNumber(text, value)) << "'" << text << "'";
  double expected = std::strtod(text.c_str(), nullptr);
  EXPECT_EQ(value, expected) << "'" << text << "'";
  // 0 == -0 holds, so "-0.0" needs this separate check of the sign.
  EXPECT_EQ(std::signbit(value), std::signbit(expected)) << "'" << text << "'";
}

TEST(DecimalNumber, EveryNumberIsTheValueStrtodReads) {
  for (const char* text : {"0",
                           "-0",
                           "+0",
                           "-0.0",
                           "8",
                           "1.5",
                           ".5",
                           "5.",
                           "0.1",
                           "0.3",
                           "2.675",
                           "-7.25",
                           "+3",
                           "123456789012345",
                           "1234567890123456",
                           "99999999999999999999",
                           "0.000000000000001",
                           "0.0000000000000001",
                           "000000000000000000001",
                           "9007199254740993",
                           "1e5",
                           "2.5E-3",
                           "-1e+2",
                           "1.7976931348623157e308"}) {
    ExpectStrtodValue(text);
  }
  std::mt19937 random(5);
  for (int round = 0; round < 20000; ++round) {
    std::string text = round % 3 == 0 ? "-" : "";
    int digits = 1 + static_cast<int>(random() % 17);
    // Ranges from 0 to digits + 1: with three digits, 0 gives ".123", while 3 and 4 are not
    // reached by the loop and give no point.
    int point = static_cast<int>(random() % (digits + 2));
    for (int i = 0; i < digits; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    ExpectStrtodValue(text);
  }
}

TEST(DecimalNumber, TextsThatAreNoNumberAreRefused) {
  // strtod would stop after the 1 of "1x" and still give a value; here the whole text has to be
  // the number.
  for (const char* text : {"", " ", ".", "-", "1.2.3", "1e", "1x", "- 1", "1 "}) {
    double value = 0;
    EXPECT_FALSE(Mcb::ConvertDecimalNumber(text, value)) << "'" << text << "'";
  }
}

}  // namespace
