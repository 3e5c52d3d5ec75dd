#include "interactive/mcb_records.hpp"

#include "interactive/mcb_fields.hpp"
#include "interactive/mcb_numbers.hpp"
#include "interactive/mcb_units.hpp"
#include "shared/quantity_parser.hpp"
#include "shared/text_case.hpp"

namespace Mcb {
namespace {

constexpr const ImportFormat::BlockDialect& kDialect = ImportFormat::kSievoDialect;

// 'MAIN DISH' to 'Main-dish': the first character upper case, the later
// letters lower case and later blanks "-", so every category is one word.
template <std::size_t N>
void FoldCategory(BoundedText<N>& entry) {
  entry.Set(1, UpperCaseLetter(entry.At(1)));
  for (std::size_t pos = 2; pos <= entry.Length(); ++pos) {
    char c = entry.At(pos);
    entry.Set(pos, c == ' ' ? '-' : LowerCaseLetter(c));
  }
}

bool RecipeOpen(const ConversionState& state) {
  return !state.first_recipe;
}

}  // namespace

void SetStartValues(ConversionState& state) {
  state = ConversionState();
  state.first_recipe = true;
}

void DispatchRecord(ConversionState& state, TextWriter& out, RecipeStarted on_recipe,
                    void* context) {
  std::string_view tag = Columns(state.record, 1, 4);
  // The tags in the order of how often they come: ingredients, directions,
  // categories, recipes.
  if (tag == "ING,") {
    WritePendingCategories(state, out);
    WriteIngredient(state, out);
  } else if (tag == "DIR,") {
    WritePendingCategories(state, out);
    WriteDirection(state, out);
  } else if (tag == "CLA,") {
    AddCategory(state);
  } else if (tag == "REC,") {
    StartRecipe(state, out);
    if (on_recipe != nullptr) on_recipe(state.title, context);
    ReadServings(state);
    state.first_direction = true;
  }
  // "REM," and every other tag: nothing.
}

void StartRecipe(ConversionState& state, TextWriter& out) {
  if (RecipeOpen(state)) {
    // The categories of a recipe without ingredients or directions still
    // belong to it, under its own servings.
    WritePendingCategories(state, out);
    ImportFormat::WriteEndLine(out, kDialect);
  }
  state.first_recipe = false;
  std::string_view title = TitleField(state.record);
  state.title = title.empty() ? std::string_view("Untitled") : title;
  ImportFormat::WriteBlockStart(out, kDialect, state.title);
}

void ReadServings(ConversionState& state) {
  std::string_view text = LastQuotedField(state.record);
  std::int16_t servings;
  state.servings = !text.empty() && ConvertServings(text, servings) ? servings : 1;
}

void AddCategory(ConversionState& state) {
  if (state.category_count >= static_cast<std::int16_t>(kCategoryEntries)) return;
  ImportFormat::CategoryText& entry = state.categories[state.category_count++];
  entry.Clear();
  // Every field of the record in turn, searched from its first character on.
  std::size_t pos = 0;
  while (pos <= state.record.size()) entry.Append(NextField(state.record, pos));
}

void WriteCategoriesAndServings(ConversionState& state, TextWriter& out) {
  std::string_view entries[kCategoryEntries];
  std::size_t count = static_cast<std::size_t>(state.category_count);
  for (std::size_t i = 0; i < count; ++i) {
    FoldCategory(state.categories[i]);
    entries[i] = state.categories[i].View();
  }
  ImportFormat::WriteCategoriesAndServings(out, kDialect, entries, count, state.servings);
  state.category_count = 0;
}

void WriteIngredient(ConversionState& state, TextWriter& out) {
  ConversionState& s = state;
  std::size_t pos = 1;
  s.amount_text = Columns(NextField(s.record, pos), 1, kAmountTextMax);
  s.unit_text = Columns(NextField(s.record, pos), 1, kUnitTextMax);
  s.note_text = Columns(NextField(s.record, pos), 1, kNoteTextMax);
  s.ingredient_text = NextField(s.record, pos);

  bool rejected;
  s.quantity = ParseQuantity(s.amount_text, rejected);
  if (rejected) s.quantity = 1.0;
  s.unit_code = UnitCodeFor(s.unit_text, s.quantity);

  if (!s.note_text.empty()) {
    s.ingredient_text.Append(';');
    s.ingredient_text.Append(s.note_text);
  }
  if (s.unit_code == "ea" || s.unit_code == "x ") {
    s.ingredient_text.Append(';');
    s.ingredient_text.Append(s.unit_text);
  }
  s.ingredient_text.Set(1, UpperCaseLetter(s.ingredient_text.At(1)));

  // Whatever the servings, but only inside a recipe.
  if (!RecipeOpen(s)) return;
  ImportFormat::WriteIngredientLine(out, kDialect, s.quantity, s.unit_code, s.ingredient_text);
}

void WriteDirection(ConversionState& state, TextWriter& out) {
  if (state.first_direction) ImportFormat::WriteBlankLine(out);
  state.first_direction = false;
  std::size_t pos = 1;
  // The field cut at the import file's width, written as it stands in the record.
  ImportFormat::WriteDirectionLine(
      out, Columns(NextField(state.record, pos), 1, ImportFormat::kDirectionTextMax));
}

}  // namespace Mcb
