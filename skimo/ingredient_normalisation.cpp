#include "skimo/ingredient_normalisation.hpp"

#include <cstddef>
#include <cstring>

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

}  // namespace

bool IsUnitCode(std::string_view code) {
  // Every code has two characters: a shorter text is none.
  return code.size() >= 2 && kUnitCodeIndex.Starting(code[0], code[1]) != 0;
}

namespace {

constexpr std::size_t kTextMax = ImportFormat::kIngredientTextMax;

// Writes the text of `row` tidied at `to`, which has room for kTextMax
// characters (all of which it may fill); gives its length.
std::size_t TidyText(const IngredientRow& row, char* to) {
  // The letter case over every one of the text's kTextMax places, whatever
  // its length: a bounded text holds them all in place (the bytes after its
  // length are left from earlier texts or 0), and a loop of a fixed count
  // the compiler does 16 bytes at a time, with no branch on the length.
  const char* from = row.text.View().data();
  for (std::size_t i = 0; i < kTextMax; ++i) to[i] = LowerCaseLetter(from[i]);
  to[0] = UpperCaseLetter(from[0]);
  std::size_t length = row.text.Length();

  // The first " -": hyphens are rare, so they are what is looked for, in the
  // row's text (the letter case changes no blank and no hyphen).
  std::string_view view = row.text.View();
  for (std::size_t dash = view.find('-', 1); dash != std::string_view::npos;
       dash = view.find('-', dash + 1)) {
    if (view[dash - 1] == ' ') {
      to[dash - 1] = ';';  // 'Onion - chopped' becomes 'Onion; chopped'
      std::memmove(to + dash, to + dash + 1, length - dash - 1);
      return length - 1;
    }
  }
  return length;
}

// The unit code of `row` into `parts`, and the word that goes before its
// text ("Med ", "cl "), or none; `tidied` is the row's text as TidyText
// gives it (cloves of garlic are counted).
std::string_view NormaliseUnit(const IngredientRow& row, std::string_view tidied,
                               NormalisedParts& parts) {
  ImportFormat::UnitCode& unit = parts.unit_code;
  unit = row.unit;
  if (SameShortText(unit, "  ")) unit = row.quantity > 0 ? "ea" : "x ";
  if (SameShortText(unit, "Tb") || SameShortText(unit, "tb") || SameShortText(unit, "TB")) {
    unit = "T ";
  } else {
    unit.Set(1, LowerCaseLetter(unit.At(1)));
    unit.Set(2, LowerCaseLetter(unit.At(2)));
  }

  if (SameShortText(unit, "cl") && (tidied.find("garlic") != std::string_view::npos ||
                                    tidied.find("Garlic") != std::string_view::npos)) {
    unit = "ea";
    return "cl ";
  }
  if (IsUnitCode(unit.View())) return {};
  const UnitMapping* mapping = MappingOf(unit.View());
  if (mapping != nullptr) {
    unit = mapping->code;
    return mapping->prefix;
  }
  parts.unit_invalid = true;
  parts.invalid_unit = unit.View();
  unit = "ea";
  return {};
}

// Puts `prefix` before the `length` characters at `text`, which has room
// for kTextMax; the first kTextMax characters stay.  Gives the new length.
std::size_t PutBefore(char* text, std::size_t length, std::string_view prefix) {
  std::size_t kept = length < kTextMax - prefix.size() ? length : kTextMax - prefix.size();
  std::memmove(text + prefix.size(), text, kept);
  std::memcpy(text, prefix.data(), prefix.size());
  return prefix.size() + kept;
}

}  // namespace

NormalisedParts NormaliseInto(const IngredientRow& row, char* to) {
  NormalisedParts parts;
  std::size_t length = TidyText(row, to);
  std::string_view prefix = NormaliseUnit(row, std::string_view(to, length), parts);
  if (!prefix.empty()) {
    parts.text_cut = prefix.size() + length > kTextMax &&
                     LosesText(std::string_view(to, length), kTextMax - prefix.size());
    length = PutBefore(to, length, prefix);
  }
  parts.text_length = length;
  return parts;
}

NormalisedIngredient NormaliseIngredient(const IngredientRow& row) {
  NormalisedIngredient result;
  char text[kTextMax];
  NormalisedParts parts = NormaliseInto(row, text);
  result.text = std::string_view(text, parts.text_length);
  result.unit_code = parts.unit_code;
  result.unit_invalid = parts.unit_invalid;
  result.invalid_unit = parts.invalid_unit;
  result.text_cut = parts.text_cut;
  result.quantity = WrittenQuantity(row);
  return result;
}
