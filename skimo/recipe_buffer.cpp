#include "skimo/recipe_buffer.hpp"

#include <climits>

namespace {

// Counts one line that found no place; a recipe of billions of lines stops
// the count at its largest value instead of overflowing it.
void CountDroppedLine(RecipeBuffer& recipe) {
  if (recipe.dropped_lines < INT_MAX) ++recipe.dropped_lines;
}

bool HasRoom(const RecipeBuffer& recipe) {
  return recipe.ingredient_count + recipe.direction_count < kRecipePlaces;
}

}  // namespace

bool AddIngredient(RecipeBuffer& recipe, double quantity, std::string_view unit,
                   std::string_view text) {
  if (!HasRoom(recipe)) {
    CountDroppedLine(recipe);
    return false;
  }
  IngredientRow& row = recipe.ingredients[recipe.ingredient_count++];
  row.quantity = quantity;
  row.unit.Assign(unit);
  row.text.Assign(text);
  return true;
}

bool AddDirection(RecipeBuffer& recipe, std::string_view text) {
  if (!HasRoom(recipe)) {
    CountDroppedLine(recipe);
    return false;
  }
  recipe.directions[recipe.direction_count++].Assign(text);
  return true;
}

// Rows and lines past the counts are never written without raising the
// count, so clearing the ones in use empties all 100.
void ClearIngredients(RecipeBuffer& recipe) {
  for (int i = 0; i < recipe.ingredient_count; ++i) {
    IngredientRow& row = recipe.ingredients[i];
    row.quantity = 0;
    row.unit.Clear();
    row.text.Clear();
  }
  recipe.ingredient_count = 0;
  recipe.dropped_lines = 0;
}

void ClearDirections(RecipeBuffer& recipe) {
  for (int i = 0; i < recipe.direction_count; ++i) recipe.directions[i].Clear();
  recipe.direction_count = 0;
  recipe.dropped_lines = 0;
}
