#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "shared/format/double_rounding.hpp"
#include "shared/format/import_format.hpp"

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

TEST(FormatQuantity, GivesTheFieldOfEveryEdgeCase) {
  for (const Case& c : kCases) {
    QuantityField field = FormatQuantity(c.quantity);
    EXPECT_EQ(std::string(field.View()), c.field) << "quantity " << c.quantity;
  }
}

TEST(FormatQuantity, FieldIsRightJustifiedNumbersAcrossTheWholeRange) {
  for (double q = 0.036; q <= 500000; q = q * 1.37 + 0.01) {
    std::string field(FormatQuantity(q).View());
    EXPECT_EQ(field.find_first_not_of(" 0123456789/"), std::string::npos) << "quantity " << q;
    EXPECT_NE(field.back(), ' ') << "quantity " << q;
  }
}

// The fraction rule as it reads, step by step in floating point: the
// quantity rounded to hundredths, snapped to a whole number within half the
// tolerance, else the first denominator of 2, 3 (in steps of 0.3333), 4, 8
// and 16 (below 1 only) with the smallest error, the search ending at an
// error within half the tolerance.
std::string FractionRuleField(double quantity, bool& dropped) {
  double q = std::round(quantity * 100.0) / 100.0;
  long whole = static_cast<long>(q);
  double fraction = q - static_cast<double>(whole);
  double tolerance = q < 1.0 ? 1.0 / 16.0 : 1.0 / 8.0;
  double half = tolerance / 2.0;
  if (fraction < half) {
    fraction = 0.0;
  } else if (fraction > 1.0 - half) {
    ++whole;
    fraction = 0.0;
  }
  const struct {
    int denominator;
    double step;
  } candidates[] = {{2, 0.5}, {3, 0.3333}, {4, 0.25}, {8, 0.125}, {16, 0.0625}};
  int denominator = 0;
  double best = 1.0;
  for (const auto& c : candidates) {
    if (fraction == 0.0 || (c.denominator != 2 && !(best > 0.0))) break;
    if (c.denominator == 16 && tolerance != 1.0 / 16.0) break;
    double error = std::fabs(fraction - std::round(fraction / c.step) / c.denominator);
    if (error < best) {
      best = error;
      denominator = c.denominator;
      if (c.denominator != 16 && best < half) best = 0.0;
    }
  }
  std::string text = whole > 0 ? std::to_string(whole) : "";
  if (fraction > 0.0) {
    long numerator = std::lround(fraction / (1.0 / denominator));
    std::string with = text + (whole > 0 ? " " : "") + std::to_string(numerator) + "/" +
                       std::to_string(denominator);
    dropped = with.size() > 7;
    if (!dropped) text = with;
  }
  return std::string(7 - text.size(), ' ') + text;
}

TEST(FormatQuantity, FollowsTheFractionRuleForEveryHundredth) {
  // Every hundredth to 3000 (where a fraction stops fitting beside the
  // whole number), then every 31st to 500000, each exact and half a
  // hundredth either side.
  for (long h = 4; h <= 50000000; h += h < 300000 ? 1 : 31) {
    for (double quantity : {h / 100.0, (h - 0.5) / 100.0, (h + 0.49) / 100.0}) {
      if (!ImportFormat::InFractionRange(quantity)) continue;
      bool dropped = false;
      bool rule_dropped = false;
      std::string field(FormatQuantity(quantity, &dropped).View());
      ASSERT_EQ(field, FractionRuleField(quantity, rule_dropped)) << "quantity " << quantity;
      ASSERT_EQ(dropped, rule_dropped) << "quantity " << quantity;
    }
  }
}

TEST(WholeNearest, GivesWhatTheLibrarysRoundGives) {
  // Halves both ways, the largest double below a half (which adding 0.5
  // would carry to 1), the last values with a fraction below 2^52 and the
  // whole numbers above it.
  for (double value :
       {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.49999999999999994, -0.49999999999999994,
        0.5000000000000001, 1.4999999999999998, 3.6, 1234.5, 4503599627370495.5,
        -4503599627370495.5, 4503599627370497.0, 9007199254740993.0, 4.0e18, -4.0e18}) {
    EXPECT_EQ(WholeNearest(value), static_cast<long long>(std::round(value))) << value;
  }
  for (long h = 0; h <= 1000000; ++h) {
    double value = AsDouble((h + 0.5) / 100.0 * 100.0);  // a double, as the callers give
    ASSERT_EQ(WholeNearest(value), static_cast<long long>(std::round(value))) << value;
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
  EXPECT_EQ(field.size(), 304u);
  EXPECT_EQ(field.substr(0, 2), "10");
  EXPECT_EQ(field[field.size() - 3], '.');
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
