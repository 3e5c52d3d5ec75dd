#include "interactive/mcb_units.hpp"

#include <cstddef>
#include <cstdint>

#include "interactive/mcb_numbers.hpp"
#include "shared/lowest_bit.hpp"
#include "shared/recent_texts.hpp"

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

constexpr std::size_t ShortestTestText() {
  std::size_t shortest = kUnitTests[0].contains.size();
  for (const UnitTest& test : kUnitTests) {
    if (test.contains.size() < shortest) shortest = test.contains.size();
  }
  return shortest;
}
static_assert(ShortestTestText() >= 2, "a test text is found by its first two characters");

// For every byte, the tests whose text has it first, and those whose text
// has it second: every test text has at least two characters, so a place
// where a test can match has both bits.
struct ByteTables {
  std::uint32_t first[256] = {};
  std::uint32_t second[256] = {};
  constexpr ByteTables() {
    for (std::size_t k = 0; k < kTestCount; ++k) {
      first[static_cast<unsigned char>(kUnitTests[k].contains[0])] |= std::uint32_t{1} << k;
      second[static_cast<unsigned char>(kUnitTests[k].contains[1])] |= std::uint32_t{1} << k;
    }
  }
};
constexpr ByteTables kTestsWith;

// The tests that can match at index `at` of `text` (at least two characters on).
std::uint32_t TestsStartingAt(std::string_view text, std::size_t at) {
  return kTestsWith.first[static_cast<unsigned char>(text[at])] &
         kTestsWith.second[static_cast<unsigned char>(text[at + 1])];
}

// True when `text` begins with `start`, a test text of a few characters:
// compared byte by byte, which costs less than a library compare.
bool StartsWith(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (text[i] != start[i]) return false;
  }
  return true;
}

// The amount written in front of "oz" ('8-oz', '1.5 oz'), when it is a number.
bool OunceAmount(std::string_view unit_text, double& amount) {
  std::string_view before = unit_text.substr(0, unit_text.find("oz"));
  while (!before.empty() && (before.back() == ' ' || before.back() == '-')) {
    before.remove_suffix(1);
  }
  return !before.empty() && ConvertDecimalNumber(before, amount);
}

// The code for a unit text, and the amount its "oz" carries, if any.
struct UnitFound {
  std::string_view code;
  bool has_amount = false;
  double amount = 0;
};

UnitFound FindUnit(std::string_view unit_text) {
  UnitFound unit;
  unit.code = "x ";
  if (unit_text.empty()) return unit;
  // One pass finds every test text the unit holds: bit k stands for
  // kUnitTests[k], and the lowest bit set is the first in the order.
  std::uint32_t found = 0;
  for (std::size_t at = 0; at + 1 < unit_text.size(); ++at) {
    std::string_view rest = unit_text.substr(at);
    for (std::uint32_t bits = TestsStartingAt(unit_text, at); bits != 0; bits &= bits - 1) {
      std::size_t k = LowestBit(bits);
      if (StartsWith(rest, kUnitTests[k].contains)) {
        found |= std::uint32_t{1} << k;
      }
    }
  }
  if (found == 0) {
    unit.code = "ea";
    return unit;
  }
  const UnitTest& test = kUnitTests[LowestBit(found)];
  unit.code = test.code;
  if (test.code == "oz") unit.has_amount = OunceAmount(unit_text, unit.amount);
  return unit;
}

// The units met last: a collection repeats few unit texts.
RecentTexts<UnitFound> g_recent_units;

}  // namespace

std::string_view UnitCodeFor(std::string_view unit_text, double& quantity) {
  const UnitFound* kept = g_recent_units.Find(unit_text);
  UnitFound found = kept != nullptr ? *kept : FindUnit(unit_text);
  if (kept == nullptr) g_recent_units.Keep(unit_text, found);
  if (found.has_amount) quantity = found.amount;
  return found.code;
}

}  // namespace Mcb
