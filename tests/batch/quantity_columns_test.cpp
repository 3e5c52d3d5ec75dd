#include "batch/quantity_columns.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool SameBits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(QuantityColumns, ReadsTheTextBetweenTheBlanksAndRejectedTextsAsZero) {
  struct Case {
    std::string columns;
    double quantity;
  } cases[] = {
      {"1 1/2   ", 1.5}, {"   2    ", 2}, {".5      ", 0.5}, {"2-1/4   ", 2.25},
      {"abc     ", 0},   {"        ", 0}, {"3/4", 0.75},     {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseQuantityColumns(c.columns), c.quantity) << c.columns;
    EXPECT_EQ(QuantityOfColumns(c.columns), c.quantity) << c.columns;
  }
}

// Far more different columns than the table has places, each met several
// times in turns, so that places are taken over again and again: the kept
// quantity is always the parsed one, to the bit.
TEST(QuantityColumns, ColumnsMetAgainGiveTheParsedQuantity) {
  std::vector<std::string> columns;
  const char* shapes[] = {"%d", "%d/%d", "%d %d/%d", "%d-%d/%d", ".%d", "%d.%d", "%d /%d"};
  for (int i = 0; i < 700; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, shapes[i % 7], i % 13, i % 9 + 1, i % 5 + 2);
    std::string field = std::string(i % 3, ' ') + text;
    field.resize(i % 11 == 0 ? field.size() : 8, ' ');  // some cut short by the line's end
    columns.push_back(field.substr(0, 8));
  }
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < columns.size(); i += round + 1) {
      double parsed = ParseQuantityColumns(columns[i]);
      ASSERT_TRUE(SameBits(QuantityOfColumns(columns[i]), parsed)) << columns[i];
      ASSERT_TRUE(SameBits(QuantityOfColumns(columns[i]), parsed)) << columns[i];
    }
  }
}

}  // namespace
