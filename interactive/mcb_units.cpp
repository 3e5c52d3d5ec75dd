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

// The amount written in front of "oz" ('8-oz', '1.5 oz'), when it is a number.
bool OunceAmount(std::string_view unit_text, double& amount) {
  std::string_view before = unit_text.substr(0, unit_text.find("oz"));
  while (!before.empty() && (before.back() == ' ' || before.back() == '-')) {
    before.remove_suffix(1);
  }
  return !before.empty() && ConvertDecimalNumber(before, amount);
}

constexpr std::size_t kUnitTestCount = sizeof kUnitTests / sizeof kUnitTests[0];
static_assert(kUnitTestCount <= 32, "one bit a test in a 32-bit set");

// A set of unit tests: bit i stands for kUnitTests[i].
using TestSet = std::uint32_t;

// For every character, the tests whose text has it first, and those whose
// text has it second.  Every test text is at least two characters long.
struct TestsByCharacter {
  TestSet first[256] = {};
  TestSet second[256] = {};
};

constexpr bool EveryTestTextHoldsTwoCharacters() {
  for (const UnitTest& test : kUnitTests) {
    if (test.contains.size() < 2) return false;
  }
  return true;
}
static_assert(EveryTestTextHoldsTwoCharacters(), "the tables look at two characters");

constexpr TestsByCharacter MakeTestsByCharacter() {
  TestsByCharacter table;
  for (std::size_t i = 0; i < kUnitTestCount; ++i) {
    std::string_view text = kUnitTests[i].contains;
    table.first[static_cast<unsigned char>(text[0])] |= TestSet{1} << i;
    table.second[static_cast<unsigned char>(text[1])] |= TestSet{1} << i;
  }
  return table;
}

constexpr TestsByCharacter kTestsByCharacter = MakeTestsByCharacter();

// True when `part` stands in `text` from index `at` on.  Unit texts and test
// texts are a few characters long: compared in place, byte by byte.
bool StandsAt(std::string_view text, std::size_t at, std::string_view part) {
  if (part.size() > text.size() - at) return false;
  std::size_t i = 0;
  while (i < part.size() && text[at + i] == part[i]) ++i;
  return i == part.size();
}

}  // namespace

std::string_view UnitCodeFor(std::string_view unit_text, double& quantity) {
  if (unit_text.empty()) return "x ";
  // One pass over the unit text collects every test whose text it holds:
  // at each character only the tests that begin with it and the character
  // after it are tried.
  TestSet held = 0;
  for (std::size_t at = 0; at + 1 < unit_text.size(); ++at) {
    TestSet starting = kTestsByCharacter.first[static_cast<unsigned char>(unit_text[at])] &
                       kTestsByCharacter.second[static_cast<unsigned char>(unit_text[at + 1])];
    for (; starting != 0; starting &= starting - 1) {
      int i = __builtin_ctz(starting);
      if (StandsAt(unit_text, at, kUnitTests[i].contains)) held |= TestSet{1} << i;
    }
  }
  if (held == 0) return "ea";
  // The first test in order that the text holds gives the code.
  const UnitTest& test = kUnitTests[__builtin_ctz(held)];
  double amount;
  if (test.code == "oz" && OunceAmount(unit_text, amount)) quantity = amount;
  return test.code;
}

}  // namespace Mcb
