// The recipe writer: normalises the recipe in the recipe buffer and writes
// its recipe block to the import file.
//
// On the way it tidies the letter case of categories and ingredient texts,
// maps CC's unit abbreviations onto the 28 unit codes, turns zero quantities
// into 1 and servings outside 1 to 9999 into 1.  A unit it cannot map
// becomes "ea", with a two-line warning on the message stream.
#ifndef LADLE_BATCH_RECIPE_WRITER_HPP
#define LADLE_BATCH_RECIPE_WRITER_HPP

#include <string_view>

#include "shared/text_file.hpp"

// Fills the unit-code table; once, before the first recipe.
void InitUnitCodes();

// True when the first two characters of `code` are one of the 28 unit codes,
// exactly: same length, same letter case, blanks included.
bool IsUnitCode(std::string_view code);

// "A" to "Z" become "a" to "z"; every other character stays.
char LowerCaseChar(char c);

// Writes the recipe buffer's recipe to `import_file` and the warnings to
// `messages`.  Changes the category slots, servings and ingredient rows of the
// recipe buffer in place.
void WriteRecipe(TextWriter& import_file, TextWriter& messages);

#endif  // LADLE_BATCH_RECIPE_WRITER_HPP
