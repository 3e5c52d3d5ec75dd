/*
 * Checks that QuantityOfColumns ignores blanks around the text, adds a whole number and its
 * fraction ("1 1/2" gives 1.5, "2-1/4" gives 2.25) and returns 0 for unreadable or empty text.
 */
#include "batch/quantity_columns.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuantityColumns, ReadsTheTextBetweenTheBlanksAndRejectedTextsAsZero) {
  struct Case {
    std::string columns;
    double quantity;
  } cases[] = {
      {"1 1/2   ", 1.5}, {"   2    ", 2}, {".5      ", 0.5}, {"2-1/4   ", 2.25},
      {"abc     ", 0},   {"        ", 0}, {"3/4", 0.75},     {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuantityOfColumns(c.columns), c.quantity) << c.columns;
  }
}

}  // namespace
