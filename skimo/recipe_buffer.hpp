// The recipe buffer: one recipe of a CC export as the reader finds it.
//
// The run owns one statically allocated buffer and passes it on: the reader
// fills it, the writer writes it out, and the run empties the ingredient
// rows and the direction lines again before the next recipe.
//
// Ingredient rows and direction lines share 100 places.  What does not fit
// is dropped, and counted, so that the run can say so.
#ifndef LADLE_SKIMO_RECIPE_BUFFER_HPP
#define LADLE_SKIMO_RECIPE_BUFFER_HPP

#include <cstdint>
#include <string_view>

#include "shared/format/bounded_text.hpp"
#include "shared/format/import_format.hpp"

constexpr int kRecipePlaces = 100;
constexpr int kCategorySlots = 3;

struct IngredientRow {
  double quantity = 0;
  BoundedText<2> unit;  // as read; the writer turns it into a unit code
  ImportFormat::IngredientText text;
};

struct RecipeBuffer {
  ImportFormat::TitleText title;
  ImportFormat::CategoryText categories[kCategorySlots];
  std::uint16_t servings = 0;
  std::int16_t direction_count = 0;
  std::int16_t ingredient_count = 0;
  IngredientRow ingredients[kRecipePlaces];               // rows 0 .. ingredient_count - 1 in use
  ImportFormat::DirectionText directions[kRecipePlaces];  // lines 0 .. direction_count - 1 in use

  // Lines of this recipe that found no place; set back by the clears.
  int dropped_lines = 0;
  // The input ended before this recipe's end marker line.
  bool ended_early = false;
};

// Each adds one row or line and gives true, or counts it as dropped when the
// places are full and gives false.
bool AddIngredient(RecipeBuffer& recipe, double quantity, std::string_view unit,
                   std::string_view text);
bool AddDirection(RecipeBuffer& recipe, std::string_view text);
void ClearIngredients(RecipeBuffer& recipe);
void ClearDirections(RecipeBuffer& recipe);

#endif  // LADLE_SKIMO_RECIPE_BUFFER_HPP
