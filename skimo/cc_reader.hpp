// The CC export reader.
//
// A CC export is a fixed-column layout: every value is found by its line
// within the recipe (the recipe start line is line 1) and by its columns
// within that line.  ReadNextRecipe reads one recipe, up to and including its
// end marker line, into the run's recipe buffer (recipe_buffer.hpp).
#ifndef LADLE_SKIMO_CC_READER_HPP
#define LADLE_SKIMO_CC_READER_HPP

#include <cstddef>

#include "shared/files/text_file.hpp"
#include "shared/format/conversion_loss.hpp"
#include "skimo/recipe_buffer.hpp"

constexpr std::size_t kCcLineLimit = 80;

enum class ReadOutcome { RecipeRead, InputEnded, BadCategoryLine };

// A check's watch over the reader (skimo --check): the listener that hears
// of every place where the import file will hold less or other than the
// export says, and the lines read so far, which number those places.  The
// reader then reads each line whole (as far as TextReader::kLineMax), uses
// its first kCcLineLimit characters as it always does, and compares what it
// keeps with what the line holds.
struct CcLossWatch {
  LossListener listener;
  long lines_read = 0;
  // False for the check, which writes no import file: the conversion loop
  // (ConvertCcExport) then reads and weighs each recipe but does not write
  // it.  What the writer would change is weighed by the reader already.
  bool writes_recipes = true;
};

// Reads the next recipe into `recipe`, whose ingredient rows and direction
// lines must be empty, and writes its title to `titles`, when given, as one
// line.  RecipeRead also when the input ends inside the recipe (the
// buffer's ended_early is then set).  With a `watch`, every loss of the
// recipe is told in the order of its lines, those of the ingredient
// normalisation (ingredient_normalisation.hpp) and of the servings rule of
// the writer included, the lines between recipes that a person would read as
// a recipe start but are none, a start line inside the recipe, the lines
// after a Ctrl-Z, and the fields of lines 6 to 8 the import file has no
// place for.
ReadOutcome ReadNextRecipe(TextReader& input, RecipeBuffer& recipe, TextWriter* titles,
                           CcLossWatch* watch = nullptr);

#endif  // LADLE_SKIMO_CC_READER_HPP
