#include "batch/ingredient_normalisation.hpp"

#include "shared/text_case.hpp"

namespace {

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

// The first mapping of `unit`, or null.
const UnitMapping* MappingOf(std::string_view unit) {
  for (const UnitMapping& mapping : kUnitMappings) {
    if (mapping.unit == unit) return &mapping;
  }
  return nullptr;
}

template <std::size_t N>
void PutBefore(BoundedText<N>& text, std::string_view prefix) {
  BoundedText<N> joined(prefix);
  joined.Append(text.View());
  text = joined.View();
}

}  // namespace

bool IsUnitCode(std::string_view code) {
  std::string_view cut = code.substr(0, 2);
  for (std::string_view entry : ImportFormat::kUnitCodes) {
    if (entry == cut) return true;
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
    unit.Set(1, LowerCaseLetter(unit.At(1)));
    unit.Set(2, LowerCaseLetter(unit.At(2)));
  }

  if (unit == "cl" && (text.View().find("garlic") != std::string_view::npos ||
                       text.View().find("Garlic") != std::string_view::npos)) {
    PutBefore(text, "cl ");  // cloves of garlic are counted
    unit = "ea";
  }

  if (!IsUnitCode(unit.View())) {
    const UnitMapping* mapping = MappingOf(unit.View());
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
