/*
 * Checks FormatQuantity twice: a table compares the exact field for chosen quantities, and a sweep
 * over the range checks only that the field stays seven characters long.
 */
#include "batch/fraction_format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct Case {
  double quantity;
  const char* field;
};

// The formatter's edge cases: range bounds, rounding to hundredths first,
// the snap to whole numbers, the order of the denominator search and the
// 7-character limit.
constexpr Case kCases[] = {
    {0, " +++++ "},        {0.035, " +++++ "},   {0.036, "   1/16"},     {0.0625, "   1/16"},
    {0.125, "    1/8"},    {0.2, "   3/16"},     {0.25, "    1/4"},      {0.3, "   5/16"},
    {1.0 / 3, "    1/3"},  {0.5, "    1/2"},     {0.6, "    5/8"},       {2.0 / 3, "    2/3"},
    {0.7, "  11/16"},      {0.75, "    3/4"},    {0.96, "  15/16"},      {0.97, "      1"},
    {1.06, "      1"},     {1.07, "  1 1/8"},    {1.25, "  1 1/4"},      {1.3, "  1 1/3"},
    {1.93, "  1 7/8"},     {1.94, "      2"},    {2.666, "  2 2/3"},     {3, "      3"},
    {4.125, "  4 1/8"},    {10.0625, "     10"}, {999.5, "999 1/2"},     {1234.5, "   1234"},
    {1234.9, "   1234"},   {10000, "  10000"},   {499999.99, " 500000"}, {500000, " 500000"},
    {500000.5, " +++++ "}, {-1, " +++++ "},      {NAN, " +++++ "},       {0.33, "    1/3"},
};

// 1234.5 would need 8 characters as "1234 1/2", so its fraction is dropped without rounding up,
// while "999 1/2" just fits. 10.0625 becomes 10.06 first and then snaps to 10.
TEST(FormatQuantity, GivesTheFieldOfEveryEdgeCase) {
  for (const Case& c : kCases) {
    QuantityField field = FormatQuantity(c.quantity);
    EXPECT_EQ(std::string(field.View()), c.field) << "quantity " << c.quantity;
    EXPECT_EQ(field.Length(), 7u) << "quantity " << c.quantity;
  }
}

TEST(FormatQuantity, FieldIsSevenCharactersAcrossTheWholeRange) {
  // Starts at the smallest quantity the table shows as a fraction and grows by over a third each
  // step, about fifty values up to 500000.
  for (double q = 0.036; q <= 500000; q = q * 1.37 + 0.01) {
    EXPECT_EQ(FormatQuantity(q).Length(), 7u) << "quantity " << q;
  }
}

}  // namespace
