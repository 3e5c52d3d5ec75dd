// The CC export reader.
//
// A CC export is a fixed-column layout: every value is found by its line
// within the recipe (the recipe start line is line 1) and by its columns
// within that line.  ReadNextRecipe reads one recipe, up to and including its
// end marker line, into the run's recipe buffer (recipe_buffer.hpp).
#ifndef LADLE_BATCH_CC_READER_HPP
#define LADLE_BATCH_CC_READER_HPP

#include <cstddef>

#include "batch/recipe_buffer.hpp"
#include "shared/text_file.hpp"

constexpr std::size_t kCcLineLimit = 80;

enum class ReadOutcome { RecipeRead, InputEnded, BadCategoryLine };

// Reads the next recipe into `recipe`, whose ingredient rows and direction
// lines must be empty, and writes its title to `titles`, when given, as one
// line.  RecipeRead also when the input ends inside the recipe (the
// buffer's ended_early is then set).
ReadOutcome ReadNextRecipe(TextReader& input, RecipeBuffer& recipe, TextWriter* titles);

#endif  // LADLE_BATCH_CC_READER_HPP
