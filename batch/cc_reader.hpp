// The CC export reader.
//
// A CC export is a fixed-column layout: every value is found by its line
// within the recipe (the recipe start line is line 1) and by its columns
// within that line.  ReadNextRecipe reads one recipe, up to and including its
// end marker line, into the run's recipe buffer (recipe_buffer.hpp).
#ifndef LADLE_BATCH_CC_READER_HPP
#define LADLE_BATCH_CC_READER_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch/recipe_buffer.hpp"
#include "shared/bounded_text.hpp"
#include "shared/text_file.hpp"

constexpr std::size_t kCcLineLimit = 80;

enum class ReadOutcome { RecipeRead, InputEnded, BadCategoryLine };

// True when columns 5 to 10 of `line` are "***** " and " *****" follows
// somewhere from column 6 on.  `position` is set in every case: the place
// of that closing " *****" counted from column 6 (1 there), or 0.
bool IsRecipeStart(std::string_view line, std::int16_t& position);

// Reads the next recipe into `recipe`, whose ingredient rows and direction
// lines must be empty, and writes its title to `messages` as one line.
// RecipeRead also when the input ends inside the recipe (the buffer's
// ended_early is then set).
ReadOutcome ReadNextRecipe(TextReader& input, RecipeBuffer& recipe, TextWriter& messages);

// The servings of line 6: columns 63 to 66 when the line is longer than 62
// characters, without their leading blanks, as a whole number (optional
// sign, then decimal digits or "$" and hexadecimal digits, nothing after
// them).  A text that does not convert, a shorter line, and a number below 0
// or above 65535 give 1.
std::uint16_t ServingsFromLine(std::string_view line);

#endif  // LADLE_BATCH_CC_READER_HPP
