// The CC export reader and the recipe buffer.
//
// A CC export is a fixed-column layout: every value is found by its line
// within the recipe (the recipe start line is line 1) and by its columns
// within that line.  ReadNextRecipe reads one recipe, up to and including its
// end marker line, into the one static recipe buffer; the recipe writer then
// writes it out, and the main program empties the ingredient rows and the
// direction lines again before the next recipe.
//
// Ingredient rows and direction lines share 100 places.  What does not fit
// is dropped, and counted, so that the main program can say so.
#ifndef LADLE_BATCH_CC_READER_HPP
#define LADLE_BATCH_CC_READER_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/bounded_text.hpp"
#include "shared/text_file.hpp"

constexpr std::size_t kCcLineLimit = 80;
constexpr int kRecipePlaces = 100;

struct IngredientRow {
  double quantity = 0;
  BoundedText<2> unit;  // as read; the writer turns it into a unit code
  BoundedText<28> text;
};

struct RecipeBuffer {
  BoundedText<60> title;
  BoundedText<11> categories[3];
  std::uint16_t servings = 0;
  std::int16_t direction_count = 0;
  std::int16_t ingredient_count = 0;
  IngredientRow ingredients[kRecipePlaces];   // rows 0 .. ingredient_count - 1 in use
  BoundedText<75> directions[kRecipePlaces];  // lines 0 .. direction_count - 1 in use

  // Lines of this recipe that found no place; set back by the clears.
  int dropped_lines = 0;
  // The input ended before this recipe's end marker line.
  bool ended_early = false;
};

// The one recipe buffer of the run.
extern RecipeBuffer g_recipe;

enum class ReadOutcome { RecipeRead, InputEnded, BadCategoryLine };

// True when columns 5 to 10 of `line` are "***** " and " *****" follows
// somewhere from column 6 on.  `position` is set in every case: the place
// of that closing " *****" counted from column 6 (1 there), or 0.
bool IsRecipeStart(std::string_view line, std::int16_t& position);

// Reads the next recipe into the recipe buffer, whose ingredient rows and
// direction lines must be empty, and writes its title to `messages` as one
// line.  RecipeRead also when the input ends inside the recipe (the buffer's
// ended_early is then set).
ReadOutcome ReadNextRecipe(TextReader& input, TextWriter& messages);

void AddIngredient(double quantity, std::string_view unit, std::string_view text);
void AddDirection(std::string_view text);
void ClearIngredients();
void ClearDirections();

// The servings of line 6: columns 63 to 66 when the line is longer than 62
// characters, without their leading blanks, as a whole number (optional
// sign, then decimal digits or "$" and hexadecimal digits, nothing after
// them).  A text that does not convert, a shorter line, and a number below 0
// or above 65535 give 1.
std::uint16_t ServingsFromLine(std::string_view line);

#endif  // LADLE_BATCH_CC_READER_HPP
