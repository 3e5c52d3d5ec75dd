/*
 * Checks which texts count as a quantity, the value of those that do, and that the error flag is
 * written either way.
 */
#include "shared/quantity_parser.hpp"

#include <gtest/gtest.h>

namespace {

struct Accepted {
  const char* text;
  double value;
};

// A number keeps five characters, the point included: 123456 gives 12345 and 1.23456 gives 1.234.
// A second point, as in 1.2.3, yields 0 without an error.
TEST(QuantityParser, AcceptsWholeNumbersFractionsAndMixedForms) {
  const Accepted cases[] = {
      {"1 1/2", 1.5},    {"1-1/2", 1.5},     {"2 1/4", 2.25},  {"3/4", 0.75},  {"  1/2  ", 0.5},
      {".5", 0.5},       {"2", 2},           {"1.5", 1.5},     {"1/2.5", 0.4}, {"1.5 1/2", 2},
      {"123456", 12345}, {"1.23456", 1.234}, {".1234", 0.123}, {"1.2.3", 0},   {".", 0},
      {"1 /4", 1},       {"3.", 3},          {"0", 0},
  };
  for (const Accepted& c : cases) {
    // Starting from the opposite value proves that the parser clears the flag itself.
    bool error = true;
    double value = ParseQuantity(c.text, error);
    EXPECT_FALSE(error) << "'" << c.text << "'";
    EXPECT_DOUBLE_EQ(value, c.value) << "'" << c.text << "'";
  }
}

TEST(QuantityParser, RejectsMalformedTexts) {
  const char* cases[] = {"",      "   ",   "abc",   "1/2 cup", "1/0",  "0/0",     "1/",
                         "1-2",   "-1/2",  "/2",    "1-/2",    "1/-2", "1 - 1/2", "1  1/2",
                         "1/2/3", "1/2 3", "1 2 3", "1 2",     "1 .5", "1\t2",    "\t1"};
  for (const char* text : cases) {
    bool error = false;
    ParseQuantity(text, error);
    EXPECT_TRUE(error) << "'" << text << "'";
  }
}

}  // namespace
