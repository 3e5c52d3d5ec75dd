/*
 * Checks how Mcb::UnitCodeFor turns a unit text into a two-character code and, for ounces, may
 * replace the quantity passed in by reference. Tables list a text, its code and the quantity
 * expected afterwards, and one shared loop runs them row by row from the same starting quantity.
 */
#include "sievo/mcb_units.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// No row expects 7 as a replaced quantity, so a kept and a replaced amount cannot be confused.
constexpr double kAmount = 7;  // the quantity the amount text gave

// Codes are compared whole, so one-letter ones carry their blank: "c " and "x ".
struct UnitCase {
  std::string_view unit_text;
  std::string_view code;
  double quantity;
};

void ExpectUnits(const UnitCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const UnitCase& c = cases[i];
    // Set anew for each row, since the call may change it: "8 oz can" would otherwise leave its 8
    // for the next row.
    double quantity = kAmount;
    EXPECT_EQ(Mcb::UnitCodeFor(c.unit_text, quantity), c.code) << "'" << c.unit_text << "'";
    EXPECT_EQ(quantity, c.quantity) << "'" << c.unit_text << "'";
  }
}

TEST(UnitCode, EachTestTextGivesItsCodeCaseCounting) {
  const UnitCase cases[] = {
      {"cup", "c ", kAmount},      {"cups", "c ", kAmount},  {"Cup", "ea", kAmount},
      {"lb", "lb", kAmount},       {"pound", "lb", kAmount}, {"Pound", "ea", kAmount},
      {"oz", "oz", kAmount},       {"tsp", "ts", kAmount},   {"Tsp", "ts", kAmount},
      {"tbl", "tb", kAmount},      {"tbs", "tb", kAmount},   {"tb", "tb", kAmount},
      {"Tbl", "tb", kAmount},      {"pt", "pt", kAmount},    {"dash", "ds", kAmount},
      {"drop", "dr", kAmount},     {"Pack", "pk", kAmount},  {"Pkg", "pk", kAmount},
      {"Can", "cn", kAmount},      {"can", "cn", kAmount},   {"Taste", "x ", kAmount},
      {"qt", "qt", kAmount},       {"", "x ", kAmount},      {"Tbsp", "ea", kAmount},
      {"teaspoon", "ea", kAmount}, {"pint", "ea", kAmount},  {"quart", "ea", kAmount},
      {"ounces", "ea", kAmount},   {"TSP", "ea", kAmount},   {" ", "ea", kAmount},
  };
  ExpectUnits(cases, sizeof cases / sizeof cases[0]);
}

// "dash tb" gives "tb" although "dash" stands first in it: the order of the tests decides, not the
// position in the text.
TEST(UnitCode, TheFirstTestInOrderWins) {
  const UnitCase cases[] = {
      {"8 oz cup", "c ", kAmount},  // "cup" before "oz": no ounce amount taken
      {"lb can", "lb", kAmount},   {"oz can", "oz", kAmount},
      {"tbsp", "tb", kAmount},  // "tbs" before "tb"
      {"pt Can", "pt", kAmount},   {"dash tb", "tb", kAmount},
      {"Taste qt", "x ", kAmount}, {"drop Pack", "dr", kAmount},
  };
  ExpectUnits(cases, sizeof cases / sizeof cases[0]);
}

// The number ends before the first "oz", and blanks or a hyphen may stand between: "8 - oz" gives
// 8. Forms that strtod knows but this grammar does not, such as "0x10" and "inf", leave the 7.
TEST(UnitCode, ADecimalNumberBeforeOzReplacesTheQuantity) {
  const UnitCase cases[] = {
      {"8 oz can", "oz", 8},
      {"8-oz", "oz", 8},
      {"8 - oz", "oz", 8},
      {"  1.5oz", "oz", 1.5},
      {".5 oz", "oz", 0.5},
      {"5. oz", "oz", 5},
      {"-3oz", "oz", -3},
      {"+2oz", "oz", 2},
      {"1e2oz", "oz", 100},
      {"2.5E-1 oz", "oz", 0.25},
      {"1e+1oz", "oz", 10},
      {"8oz oz", "oz", 8},
      // Not a decimal number: the quantity stays.
      {"oz", "oz", kAmount},
      {"1/2 oz", "oz", kAmount},
      {"oz 8", "oz", kAmount},
      {"-oz", "oz", kAmount},
      {".oz", "oz", kAmount},
      {"1.2.3oz", "oz", kAmount},
      {"1e oz", "oz", kAmount},
      {"e5 oz", "oz", kAmount},
      {"1 2 oz", "oz", kAmount},
      {"- 2oz", "oz", kAmount},
      {"0x10oz", "oz", kAmount},
      {"inf oz", "oz", kAmount},
      {"1e999oz", "oz", kAmount},  // beyond the range of a double
  };
  ExpectUnits(cases, sizeof cases / sizeof cases[0]);
}

}  // namespace
