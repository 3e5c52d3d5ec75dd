#include "skimo/cc_conversion.hpp"

#include <cstdio>

#include "skimo/recipe_buffer.hpp"
#include "skimo/recipe_writer.hpp"

int ConvertCcExport(TextReader& input, TextWriter& import_file, TextWriter& messages, int* recipes,
                    CcLossWatch* watch, bool quiet) {
  // The run's one recipe buffer, kept out of the stack.
  static RecipeBuffer recipe;
  ClearIngredients(recipe);
  ClearDirections(recipe);

  int exit_code = 0;
  for (;;) {
    ReadOutcome outcome = ReadNextRecipe(input, recipe, quiet ? nullptr : &messages, watch);
    if (outcome == ReadOutcome::InputEnded) break;
    // A quiet run writes the title only above the recipe's first warning.
    bool title_owed = quiet;
    if (outcome == ReadOutcome::BadCategoryLine) {
      WriteOwedTitle(recipe, messages, title_owed);
      messages.WriteLine(kCategoryLineError);
      exit_code = 1;
      break;
    }
    if (watch == nullptr || watch->writes_recipes) {
      WriteRecipe(recipe, import_file, messages, title_owed);
    }
    if (recipes != nullptr) ++*recipes;
    if (recipe.dropped_lines > 0) {
      WriteOwedTitle(recipe, messages, title_owed);
      char text[64];
      std::snprintf(text, sizeof text, " Recipe too long, %d lines dropped!", recipe.dropped_lines);
      messages.WriteLine(text);
    }
    bool ended_early = recipe.ended_early;
    ClearIngredients(recipe);
    ClearDirections(recipe);
    if (ended_early) {
      WriteOwedTitle(recipe, messages, title_owed);
      messages.WriteLine("Unexpected end of file, last recipe may be incomplete!");
      break;
    }
  }
  // The import file is whole, closed and in place before "End of File!"
  // says the conversion is done, so a disk that is full fails the run first.
  input.Close();
  import_file.Close();
  if (exit_code == 0 && !quiet) messages.WriteLine("End of File!");
  messages.Close();
  return exit_code;
}
