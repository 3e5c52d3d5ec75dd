#include "sievo/mcb_units.hpp"

#include <cstddef>

#include "shared/format/unit_index.hpp"
#include "sievo/mcb_numbers.hpp"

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

// The text in front of "oz" ('8' of '8-oz'), without the blanks and "-"
// before the "oz".
std::string_view BeforeOunces(std::string_view unit_text) {
  std::string_view before = unit_text.substr(0, unit_text.find("oz"));
  while (!before.empty() && (before.back() == ' ' || before.back() == '-')) {
    before.remove_suffix(1);
  }
  return before;
}

// The amount written in front of "oz" ('8-oz', '1.5 oz'), when it is a number.
bool OunceAmount(std::string_view unit_text, double& amount) {
  std::string_view before = BeforeOunces(unit_text);
  return !before.empty() && ConvertDecimalNumber(before, amount);
}

constexpr UnitIndex kTestIndex =
    IndexOf(kUnitTests, [](const UnitTest& test) { return test.contains; });
static_assert(kTestIndex.complete, "every test text holds two characters");

// True when `part` stands in `text` from index `at` on.  Unit texts and test
// texts are a few characters long: compared in place, byte by byte.
bool StandsAt(std::string_view text, std::size_t at, std::string_view part) {
  if (part.size() > text.size() - at) return false;
  std::size_t i = 0;
  while (i < part.size() && text[at + i] == part[i]) ++i;
  return i == part.size();
}

}  // namespace

bool OunceAmountUnread(std::string_view unit_text) {
  std::string_view before = BeforeOunces(unit_text);
  while (!before.empty() && before.front() == ' ') before.remove_prefix(1);
  double amount;
  return !before.empty() && !ConvertDecimalNumber(before, amount);
}

std::string_view UnitCodeFor(std::string_view unit_text, double& quantity) {
  if (unit_text.empty()) return "x ";
  // One pass over the unit text collects every test whose text it holds:
  // at each character only the tests that begin with it and the character
  // after it are tried.
  UnitIndex::Entries held = 0;
  for (std::size_t at = 0; at + 1 < unit_text.size(); ++at) {
    for (UnitIndex::Entries starting = kTestIndex.Starting(unit_text[at], unit_text[at + 1]);
         starting != 0; starting &= starting - 1) {
      std::size_t i = FirstEntry(starting);
      if (StandsAt(unit_text, at, kUnitTests[i].contains)) held |= UnitIndex::Entries{1} << i;
    }
  }
  if (held == 0) return "ea";
  // The first test in order that the text holds gives the code.
  const UnitTest& test = kUnitTests[FirstEntry(held)];
  double amount;
  if (test.code == "oz" && OunceAmount(unit_text, amount)) quantity = amount;
  return test.code;
}

}  // namespace Mcb
