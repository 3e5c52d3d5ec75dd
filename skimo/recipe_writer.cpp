#include "skimo/recipe_writer.hpp"

#include "shared/format/import_format.hpp"
#include "shared/format/text_case.hpp"
#include "skimo/ingredient_normalisation.hpp"

namespace {

constexpr const ImportFormat::BlockDialect& kDialect = ImportFormat::kSkimoDialect;

// The line is put together in the import file's write buffer: the text is
// tidied straight into its place there, the unit code and the quantity
// field go in front of it, and the line goes out without a copy.
void WriteIngredient(const RecipeBuffer& recipe, const IngredientRow& row, TextWriter& out,
                     TextWriter& messages, bool& title_owed) {
  char* line = out.Room(ImportFormat::kIngredientLineRoom);
  char* text = line + ImportFormat::kIngredientHeadLength;
  NormalisedParts parts = NormaliseInto(row, text);
  if (parts.unit_invalid) {
    WriteOwedTitle(recipe, messages, title_owed);
    messages.Write(" Invalid unit (");
    messages.Write(parts.invalid_unit.View());
    messages.WriteLine(") changed to \"ea\".");
    ImportFormat::WriteFractionIngredientLine(messages, WrittenQuantity(row), parts.unit_code,
                                              std::string_view(text, parts.text_length));
  }
  ImportFormat::FinishFractionIngredientLine(out, line, WrittenQuantity(row), parts.unit_code,
                                             parts.text_length);
}

}  // namespace

void WriteOwedTitle(const RecipeBuffer& recipe, TextWriter& messages, bool& title_owed) {
  if (!title_owed) return;
  messages.WriteLine(recipe.title.View());
  title_owed = false;
}

void WriteRecipe(const RecipeBuffer& recipe, TextWriter& import_file, TextWriter& messages,
                 bool& title_owed) {
  ImportFormat::WriteBlockStart(import_file, kDialect, recipe.title.View());

  // Each slot tidied, without its trailing blanks.
  ImportFormat::CategoryText slots[kCategorySlots];
  std::string_view views[kCategorySlots];
  for (int i = 0; i < kCategorySlots; ++i) {
    ImportFormat::CategoryText& slot = slots[i];
    CapitaliseFirstOnly(recipe.categories[i].View(), slot);
    while (!slot.Empty() && slot.Last() == ' ') slot.DropLast();
    views[i] = slot.View();
  }
  std::uint16_t servings = WrittenServings(recipe.servings);
  ImportFormat::WriteCategoriesAndServings(import_file, kDialect, views, kCategorySlots, servings);

  for (int i = 0; i < recipe.ingredient_count; ++i) {
    WriteIngredient(recipe, recipe.ingredients[i], import_file, messages, title_owed);
  }
  ImportFormat::WriteBlankLine(import_file);

  for (int i = 0; i < recipe.direction_count; ++i) {
    ImportFormat::WriteDirectionLine(import_file, recipe.directions[i].View());
  }
  ImportFormat::WriteEndLine(import_file, kDialect);
}
