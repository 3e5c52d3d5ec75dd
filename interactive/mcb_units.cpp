#include "interactive/mcb_units.hpp"

#include <cstddef>
#include <cstdint>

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

constexpr std::size_t kTestCount = sizeof kUnitTests / sizeof kUnitTests[0];
static_assert(kTestCount <= 32, "one bit for each test text");

// For every byte, the tests whose text begins with it.
struct FirstByteTable {
  std::uint32_t tests[256] = {};
  constexpr FirstByteTable() {
    for (std::size_t k = 0; k < kTestCount; ++k) {
      tests[static_cast<unsigned char>(kUnitTests[k].contains[0])] |= std::uint32_t{1} << k;
    }
  }
  constexpr std::uint32_t operator[](unsigned char c) const { return tests[c]; }
};
constexpr FirstByteTable kTestsStartingWith;

// The amount written in front of "oz" ('8-oz', '1.5 oz'), if it is a number.
void TakeOunceAmount(std::string_view unit_text, double& quantity) {
  std::string_view before = unit_text.substr(0, unit_text.find("oz"));
  while (!before.empty() && (before.back() == ' ' || before.back() == '-')) {
    before.remove_suffix(1);
  }
  double amount;
  if (!before.empty() && ConvertDecimalNumber(before, amount)) quantity = amount;
}

}  // namespace

std::string_view UnitCodeFor(std::string_view unit_text, double& quantity) {
  if (unit_text.empty()) return "x ";
  // One pass finds every test text the unit holds: bit k stands for
  // kUnitTests[k], and the lowest bit set is the first in the order.
  std::uint32_t found = 0;
  for (std::size_t at = 0; at < unit_text.size(); ++at) {
    std::string_view rest = unit_text.substr(at);
    for (std::uint32_t bits = kTestsStartingWith[static_cast<unsigned char>(rest[0])], k = 0;
         bits != 0; bits >>= 1, ++k) {
      if ((bits & 1) != 0 &&
          rest.substr(0, kUnitTests[k].contains.size()) == kUnitTests[k].contains) {
        found |= std::uint32_t{1} << k;
      }
    }
  }
  if (found == 0) return "ea";
  std::size_t first = 0;
  while ((found >> first & 1) == 0) ++first;
  const UnitTest& test = kUnitTests[first];
  if (test.code == "oz") TakeOunceAmount(unit_text, quantity);
  return test.code;
}

}  // namespace Mcb
