#include "interactive/mcb_units.hpp"

#include <cstddef>

#include "interactive/mcb_numbers.hpp"

namespace Mcb {
namespace {

struct UnitTest {
  std::string_view contains;
  std::string_view code;
};

// In the order of testing: "cup" before "oz" makes '8 oz cup' a cup, "oz"
// before "can" makes '8 oz can' ounces.
constexpr UnitTest kUnitTests[] = {
    {"cup", "c "}, {"lb", "lb"},   {"pound", "lb"}, {"oz", "oz"},   {"tsp", "ts"},
    {"Tsp", "ts"}, {"tbl", "tb"},  {"tbs", "tb"},   {"tb", "tb"},   {"Tbl", "tb"},
    {"pt", "pt"},  {"dash", "ds"}, {"drop", "dr"},  {"Pack", "pk"}, {"Pkg", "pk"},
    {"Can", "cn"}, {"can", "cn"},  {"Taste", "x "}, {"qt", "qt"},
};

// The amount written in front of "oz" ('8-oz', '1.5 oz'), when it is a number.
bool OunceAmount(std::string_view unit_text, double& amount) {
  std::string_view before = unit_text.substr(0, unit_text.find("oz"));
  while (!before.empty() && (before.back() == ' ' || before.back() == '-')) {
    before.remove_suffix(1);
  }
  return !before.empty() && ConvertDecimalNumber(before, amount);
}

// True when `part` stands somewhere in `text`.  Unit texts and test texts
// are a few characters long: compared in place, byte by byte.
bool Contains(std::string_view text, std::string_view part) {
  for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
    std::size_t i = 0;
    while (i < part.size() && text[at + i] == part[i]) ++i;
    if (i == part.size()) return true;
  }
  return false;
}

}  // namespace

std::string_view UnitCodeFor(std::string_view unit_text, double& quantity) {
  if (unit_text.empty()) return "x ";
  for (const UnitTest& test : kUnitTests) {
    if (!Contains(unit_text, test.contains)) continue;
    double amount;
    if (test.code == "oz" && OunceAmount(unit_text, amount)) quantity = amount;
    return test.code;
  }
  return "ea";
}

}  // namespace Mcb
