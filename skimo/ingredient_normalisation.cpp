#include "skimo/ingredient_normalisation.hpp"

#include <cstddef>

#include "shared/format/conversion_loss.hpp"
#include "shared/format/text_case.hpp"
#include "shared/format/unit_index.hpp"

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

// Every unit code, and every unit that has a mapping (all of them two
// characters): a two-character text is one of them when the index has an
// entry starting with its two bytes.
constexpr UnitIndex kUnitCodeIndex =
    IndexOf(ImportFormat::kUnitCodes, [](std::string_view code) { return code; });
constexpr UnitIndex kMappedUnitIndex =
    IndexOf(kUnitMappings, [](const UnitMapping& mapping) { return mapping.unit; });
static_assert(kUnitCodeIndex.complete && kUnitCodeIndex.Starting('T', ' ') != 0 &&
                  kUnitCodeIndex.Starting('x', ' ') != 0 &&
                  kUnitCodeIndex.Starting('t', 'B') == 0 && kUnitCodeIndex.Starting('c', 'u') == 0,
              "the index holds the codes and nothing else");
static_assert(kMappedUnitIndex.complete && kMappedUnitIndex.Starting('c', 'u') != 0 &&
                  kMappedUnitIndex.Starting('s', 'l') != 0 &&
                  kMappedUnitIndex.Starting('e', 'a') == 0,
              "the index holds the mapped units and nothing else");

// Equality of two texts of at most two characters, byte by byte (every
// unit and unit code is that short).
bool SameShortText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.size() < 1 || a[0] == b[0]) && (a.size() < 2 || a[1] == b[1]);
}

// The first mapping of `unit`, or null.
const UnitMapping* MappingOf(std::string_view unit) {
  if (unit.size() != 2) return nullptr;
  UnitIndex::Entries mappings = kMappedUnitIndex.Starting(unit[0], unit[1]);
  return mappings == 0 ? nullptr : &kUnitMappings[FirstEntry(mappings)];
}

// Puts `prefix` before `text`, which keeps its first N characters; gives
// true when that cut drops more than blanks.
template <std::size_t N>
bool PutBefore(BoundedText<N>& text, std::string_view prefix) {
  bool loses = prefix.size() + text.Length() > N && LosesText(text.View(), N - prefix.size());
  BoundedText<N> joined(prefix);
  joined.Append(text.View());
  text = joined.View();
  return loses;
}

}  // namespace

bool IsUnitCode(std::string_view code) {
  // Every code has two characters: a shorter text is none.
  return code.size() >= 2 && kUnitCodeIndex.Starting(code[0], code[1]) != 0;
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

  if (SameShortText(unit, "  ")) unit = row.quantity > 0 ? "ea" : "x ";
  if (SameShortText(unit, "Tb") || SameShortText(unit, "tb") || SameShortText(unit, "TB")) {
    unit = "T ";
  } else {
    unit.Set(1, LowerCaseLetter(unit.At(1)));
    unit.Set(2, LowerCaseLetter(unit.At(2)));
  }

  if (SameShortText(unit, "cl") && (text.View().find("garlic") != std::string_view::npos ||
                                    text.View().find("Garlic") != std::string_view::npos)) {
    result.text_cut = PutBefore(text, "cl ");  // cloves of garlic are counted
    unit = "ea";
  }

  if (!IsUnitCode(unit.View())) {
    const UnitMapping* mapping = MappingOf(unit.View());
    if (mapping != nullptr) {
      unit = mapping->code;
      if (!mapping->prefix.empty()) result.text_cut |= PutBefore(text, mapping->prefix);
    } else {
      result.unit_invalid = true;
      result.invalid_unit = unit.View();
      unit = "ea";
    }
  }

  result.quantity = row.quantity == 0 ? 1.0 : row.quantity;
  return result;
}
