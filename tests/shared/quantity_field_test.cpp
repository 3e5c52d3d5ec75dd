#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "shared/import_format.hpp"

namespace {

using ImportFormat::FormatQuantity;
using ImportFormat::QuantityField;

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

// With the seven-character limit, 999.5 just fits as "999 1/2", while 1234.5 would need eight and
// loses its fraction. The fraction is dropped and not rounded, so 1234.9 also gives 1234.
TEST(FormatQuantity, GivesTheFieldOfEveryEdgeCase) {
  for (const Case& c : kCases) {
    QuantityField field = FormatQuantity(c.quantity);
    EXPECT_EQ(std::string(field.View()), c.field) << "quantity " << c.quantity;
    EXPECT_EQ(field.Length(), 7u) << "quantity " << c.quantity;
  }
}

// Growing q by about a third each time takes some fifty samples, spread over all magnitudes from
// the small fractions to the upper bound of 500000.
TEST(FormatQuantity, FieldIsSevenCharactersAcrossTheWholeRange) {
  for (double q = 0.036; q <= 500000; q = q * 1.37 + 0.01) {
    EXPECT_EQ(FormatQuantity(q).Length(), 7u) << "quantity " << q;
  }
}

TEST(TwoDecimalField, RoundsToHundredthsHalfAwayFromZeroAndPadsToSeven) {
  struct Case {
    double quantity;
    const char* field;
  } cases[] = {
      {0.5, "   0.50"},
      {1.5, "   1.50"},
      {0.75, "   0.75"},
      {12, "  12.00"},
      {0.125, "   0.13"},
      {1.005, "   1.00"},
      {-0.001, "  -0.00"},
      {-1.5, "  -1.50"},
      {0, "   0.00"},
      {0.004, "   0.00"},
      {0.005, "   0.01"},
      {1234.5, "1234.50"},
      {12345.5, "12345.50"},
      {2.675, "   2.68"},
      // Stored just below the half hundredth; the hundredfold rounded to
      // double is the half (kept with the x87 unit's extra bits it would
      // stay below, and give 0.15 and 0.01).
      {0.155, "   0.16"},
      {0.015, "   0.02"},
      {1e9, "1000000000.00"},
      {-0.125, "  -0.13"},
      {9.99e15, "9990000000000000.00"},
      {1e16, "10000000000000000.00"},
      {HUGE_VAL, "    inf"},
      {-HUGE_VAL, "   -inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImportFormat::FormatTwoDecimalField(c.quantity).View(), c.field) << c.quantity;
  }
}

TEST(TwoDecimalField, HugeValuesWidenTheFieldAsFarAsTheyNeed) {
  ImportFormat::TwoDecimalField huge = ImportFormat::FormatTwoDecimalField(1e300);
  std::string_view field = huge.View();
  // 1e300 has 301 digits before the point; the point and two decimals make 304.
  EXPECT_EQ(field.size(), 304u);
  EXPECT_EQ(field.substr(0, 2), "10");
  EXPECT_EQ(field[field.size() - 3], '.');
  // Multiplying this value by 100 would overflow to infinity, yet the field must still show its
  // 309 digits.
  ImportFormat::TwoDecimalField top = ImportFormat::FormatTwoDecimalField(1.7e308);
  EXPECT_EQ(top.length, 312u);
  EXPECT_EQ(top.View().substr(top.length - 3), ".00");
  // The widest field of all: the sign, 309 digits, the point and two decimals.
  ImportFormat::TwoDecimalField lowest = ImportFormat::FormatTwoDecimalField(-DBL_MAX);
  EXPECT_EQ(lowest.length, 313u);
  EXPECT_EQ(lowest.View().substr(0, 4), "-179");
  EXPECT_EQ(lowest.View().substr(lowest.length - 3), ".00");
}

}  // namespace
