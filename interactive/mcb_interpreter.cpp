/*
 * Turns export records into the lines of the import file, with all functions sharing g_state,
 * whose record must be filled before a function reads it. Categories and servings are collected
 * first and written together later. StartRecipe writes what is still pending ahead of the next
 * header, through WritePendingCategories. SetStartValues comes before the first record, so that no
 * recipe counts as open yet.
 */
#include "interactive/mcb_interpreter.hpp"

#include "interactive/mcb_numbers.hpp"
#include "interactive/mcb_units.hpp"
#include "shared/import_format.hpp"
#include "shared/quantity_parser.hpp"

namespace Mcb {

ConversionState g_state;

namespace {

char UpperCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char LowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// 'MAIN DISH' to 'Main-dish': the first character upper case, the later
// letters lower case and later blanks "-", so every category is one word.
template <std::size_t N>
void FoldCategory(BoundedText<N>& entry) {
  entry.Set(1, UpperCase(entry.At(1)));
  for (std::size_t pos = 2; pos <= entry.Length(); ++pos) {
    char c = entry.At(pos);
    entry.Set(pos, c == ' ' ? '-' : LowerCase(c));
  }
}

// first_recipe holds until StartRecipe clears it, so this is false for records ahead of the first
// recipe.
bool RecipeOpen() {
  return !g_state.first_recipe;
}

}  // namespace

void SetStartValues() {
  g_state = ConversionState();
  g_state.first_recipe = true;
}

void StartRecipe(TextWriter& out) {
  if (RecipeOpen()) {
    // The categories of a recipe without ingredients or directions still
    // belong to it, under its own servings.
    WritePendingCategories(out);
    out.WriteLine(ImportFormat::kSievoEndLine);
  }
  out.WriteLine(ImportFormat::kSievoHeaderLine);
  ImportFormat::WriteBlankLine(out);
  // Cleared only after the check above, so the first recipe gets no end line before its header.
  g_state.first_recipe = false;
  std::string_view title = TitleField(g_state.record);
  g_state.title = title.empty() ? std::string_view("Untitled") : title;
  ImportFormat::WriteTitleLine(out, g_state.title);
}

void ReadServings() {
  std::string_view text = LastQuotedField(g_state.record);
  std::int16_t servings;
  // The test for empty comes first, so ConvertServings is not called on an empty text; a text it
  // rejects gives 1.
  g_state.servings = !text.empty() && ConvertServings(text, servings) ? servings : 1;
}

void AddCategory() {
  // Tested before the count serves as an index: once the table is full, further categories are
  // dropped.
  if (g_state.category_count >= static_cast<std::int16_t>(kCategoryEntries)) return;
  BoundedText<kCategoryMax>& entry = g_state.categories[g_state.category_count++];
  entry.Clear();
  bool inside = false;
  for (char c : g_state.record.View()) {
    // Each quote flips the state, so several quoted texts in one record run together: "A","B"
    // gives AB, without the comma.
    if (c == '"') {
      inside = !inside;
    } else if (inside) {
      entry.Append(c);
    }
  }
}

void WriteCategoriesAndServings(TextWriter& out) {
  std::string_view entries[kCategoryEntries];
  std::size_t count = static_cast<std::size_t>(g_state.category_count);
  for (std::size_t i = 0; i < count; ++i) {
    FoldCategory(g_state.categories[i]);
    // Taken after the folding, since the entry refers to the text held in g_state.
    entries[i] = g_state.categories[i].View();
  }
  ImportFormat::WriteCategoriesLine(out, entries, count,
                                    ImportFormat::CategoryJoin::kBlankAfterEach);
  // Marks the categories as written, so a later WritePendingCategories does not repeat them.
  g_state.category_count = 0;
  ImportFormat::WriteServingsLine(out, g_state.servings);
  ImportFormat::WriteBlankLine(out);
}

void WritePendingCategories(TextWriter& out) {
  if (RecipeOpen() && g_state.category_count > 0) WriteCategoriesAndServings(out);
}

void WriteIngredient(TextWriter& out) {
  ConversionState& s = g_state;
  std::size_t pos = 1;
  s.amount_text = NextField(s.record, pos);
  s.unit_text = NextField(s.record, pos);
  s.note_text = NextField(s.record, pos);
  s.ingredient_text = NextField(s.record, pos);

  bool error;
  s.quantity = ParseQuantity(s.amount_text, error);
  if (error) s.quantity = 1.0;
  s.unit_code = UnitCodeFor(s.unit_text, s.quantity);

  if (!s.note_text.Empty()) {
    s.ingredient_text.Append(';');
    s.ingredient_text.Append(s.note_text);
  }
  // The unit follows the note: onion with note chopped and unit bunch ends as
  // "Onion;chopped;bunch" if the code is "ea".
  if (s.unit_code == "ea" || s.unit_code == "x ") {
    s.ingredient_text.Append(';');
    s.ingredient_text.Append(s.unit_text);
  }
  s.ingredient_text.Set(1, UpperCase(s.ingredient_text.At(1)));

  // Whatever the servings, but only inside a recipe.
  if (!RecipeOpen()) return;
  ImportFormat::WriteIngredientLine(out, ImportFormat::FormatTwoDecimalField(s.quantity).View(),
                                    s.unit_code, s.ingredient_text);
}

void WriteDirection(TextWriter& out) {
  if (g_state.first_direction) ImportFormat::WriteBlankLine(out);
  g_state.first_direction = false;
  std::size_t pos = 1;
  g_state.direction_text = NextField(g_state.record, pos);
  ImportFormat::WriteDirectionLine(out, g_state.direction_text);
}

}  // namespace Mcb
