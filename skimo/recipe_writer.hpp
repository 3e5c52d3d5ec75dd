// The recipe writer: writes the recipe in a recipe buffer as its recipe
// block of the import file.
//
// On the way it tidies the letter case of the categories, normalises every
// ingredient row (ingredient_normalisation.hpp) and turns servings outside 1
// to 9999 into 1; the buffer itself stays as it is.  A unit that cannot be
// mapped gives a two-line warning on the message stream: the unit, then the
// ingredient line as it goes to the import file.  A run that does not write
// every title (skimo -q) owes the recipe's title to the messages: it goes
// out once, before the recipe's first warning, so that every warning
// stands under its recipe.
#ifndef LADLE_SKIMO_RECIPE_WRITER_HPP
#define LADLE_SKIMO_RECIPE_WRITER_HPP

#include <cstdint>

#include "shared/files/text_file.hpp"
#include "skimo/recipe_buffer.hpp"

// The servings the servings line holds: 1 for servings of 0 or above 9999.
inline std::uint16_t WrittenServings(std::uint16_t servings) {
  return servings == 0 || servings > 9999 ? 1 : servings;
}

// Writes `recipe` to `import_file` and the warnings to `messages`, each
// after the owed title (WriteOwedTitle).
void WriteRecipe(const RecipeBuffer& recipe, TextWriter& import_file, TextWriter& messages,
                 bool& title_owed);

// The title of `recipe` on `messages` when `title_owed`, which is then false:
// called before each warning about the recipe.
void WriteOwedTitle(const RecipeBuffer& recipe, TextWriter& messages, bool& title_owed);

#endif  // LADLE_SKIMO_RECIPE_WRITER_HPP
