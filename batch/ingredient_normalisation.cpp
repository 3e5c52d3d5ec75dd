#include "batch/ingredient_normalisation.hpp"

#include <bitset>
#include <cstdint>
#include <cstring>

#include "shared/text_case.hpp"

namespace {

BoundedText<2> g_unit_codes[ImportFormat::kUnitCodeCount];
// Every two-character text that is in the table, by its two bytes: the unit
// of every ingredient row is looked up, and a search through the table costs
// more than the rest of the row.
std::bitset<65536> g_unit_code_index;

// CC units that are no unit code but stand for one.  A prefix goes before
// the ingredient text.
struct UnitMapping {
  std::string_view unit;
  std::string_view code;
  std::string_view prefix;
};
constexpr UnitMapping kUnitMappings[] = {
    {"me", "ea", "Med "},  {"md", "ea", "Med "}, {"lg", "ea", "Lg "}, {"sm", "ea", "Sm "},
    {"ja", "ea", "Jars "}, {"cu", "c ", ""},     {"c.", "c ", ""},    {"ca", "cn", ""},
    {"pc", "pn", ""},      {"pi", "pn", ""},     {"pd", "lb", ""},    {"0z", "oz", ""},
    {"da", "ds", ""},      {"pa", "pk", ""},     {"sl", "ea", "Sl "},
};

// Every mapped unit by its two bytes: its place in kUnitMappings plus 1, or 0.
std::uint8_t g_mapping_index[65536];
static_assert(sizeof kUnitMappings / sizeof kUnitMappings[0] < 255, "places fit in a byte");

std::size_t IndexOf(char first, char second) {
  return static_cast<std::size_t>(static_cast<unsigned char>(first)) << 8 |
         static_cast<unsigned char>(second);
}

// Equality of two texts of at most two characters.
bool SameShortText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.size() < 1 || a[0] == b[0]) && (a.size() < 2 || a[1] == b[1]);
}

template <std::size_t N>
void PutBefore(BoundedText<N>& text, std::string_view prefix) {
  BoundedText<N> joined(prefix);
  joined.Append(text.View());
  text = joined.View();
}

}  // namespace

void InitUnitCodes() {
  g_unit_code_index.reset();
  std::memset(g_mapping_index, 0, sizeof g_mapping_index);
  for (std::size_t i = sizeof kUnitMappings / sizeof kUnitMappings[0]; i-- > 0;) {
    std::string_view unit = kUnitMappings[i].unit;
    g_mapping_index[IndexOf(unit[0], unit[1])] = static_cast<std::uint8_t>(i + 1);
  }
  for (std::size_t i = 0; i < ImportFormat::kUnitCodeCount; ++i) {
    g_unit_codes[i] = ImportFormat::kUnitCodes[i];
    if (g_unit_codes[i].Length() == 2) {
      g_unit_code_index.set(IndexOf(g_unit_codes[i].At(1), g_unit_codes[i].At(2)));
    }
  }
}

bool IsUnitCode(std::string_view code) {
  std::string_view cut = code.substr(0, 2);
  if (cut.size() == 2) return g_unit_code_index.test(IndexOf(cut[0], cut[1]));
  // Shorter texts: every code has two characters, but the table decides.
  for (const BoundedText<2>& entry : g_unit_codes) {
    if (SameShortText(entry.View(), cut)) return true;
  }
  return false;
}

NormalisedIngredient NormaliseIngredient(const IngredientRow& row) {
  NormalisedIngredient result;
  ImportFormat::IngredientText& text = result.text;
  ImportFormat::UnitCode& unit = result.unit_code;
  unit = row.unit;

  CapitaliseFirstOnly(row.text.View(), text);
  // The first " -": hyphens are rare, so they are what is looked for, in the
  // row's text (the letter case changes no blank and no hyphen).
  std::string_view view = row.text.View();
  for (std::size_t dash = view.find('-', 1); dash != std::string_view::npos;
       dash = view.find('-', dash + 1)) {
    if (view[dash - 1] == ' ') {
      text.Erase(dash);
      text.Set(dash, ';');  // 'Onion - chopped' becomes 'Onion; chopped'
      break;
    }
  }

  if (unit == "  ") unit = row.quantity > 0 ? "ea" : "x ";
  if (unit == "Tb" || unit == "tb" || unit == "TB") {
    unit = "T ";
  } else {
    // Both letters at once: a text read back just after a store of each of
    // its bytes on its own waits for those stores.
    char lower[2] = {LowerCaseLetter(unit.At(1)), LowerCaseLetter(unit.At(2))};
    unit.Assign(std::string_view(lower, unit.Length()));
  }

  if (unit == "cl" && (text.View().find("garlic") != std::string_view::npos ||
                       text.View().find("Garlic") != std::string_view::npos)) {
    PutBefore(text, "cl ");  // cloves of garlic are counted
    unit = "ea";
  }

  if (!IsUnitCode(unit.View())) {
    // Every mapped unit has two characters.
    std::size_t place = unit.Length() == 2 ? g_mapping_index[IndexOf(unit.At(1), unit.At(2))] : 0;
    const UnitMapping* mapping = place > 0 ? &kUnitMappings[place - 1] : nullptr;
    if (mapping != nullptr) {
      unit = mapping->code;
      if (!mapping->prefix.empty()) PutBefore(text, mapping->prefix);
    } else {
      result.unit_invalid = true;
      result.invalid_unit = unit.View();
      unit = "ea";
    }
  }

  result.quantity = row.quantity == 0 ? 1.0 : row.quantity;
  return result;
}
