// A whole conversion of a Micro Cookbook export file into an import file:
// the record loop that hands each record to the interpreter by its tag.
#ifndef LADLE_INTERACTIVE_MCB_CONVERSION_HPP
#define LADLE_INTERACTIVE_MCB_CONVERSION_HPP

#include <string_view>

#include "shared/text_file.hpp"

namespace Mcb {

// Called for every "REC," record with the recipe's title, once the title is
// known (the screen shows "Processing: " and the title).
using RecipeStarted = void (*)(std::string_view title, void* context);

// Acts on the current record of the conversion state by its record tag, the
// first four characters, compared exactly; unknown tags are ignored.
// `on_recipe` may be null.
void DispatchRecord(TextWriter& out, RecipeStarted on_recipe, void* context);

// Sets the start values, reads every record of `in` (lines of at most 100
// characters; the rest of a longer line is skipped; a Ctrl-Z ends the file)
// and acts on it, closes `in`, writes the categories still pending and the
// closing line of 77 "-", and closes `out`.  A failed read, write or close
// ends the program with the run-time error report.  `on_recipe` may be null.
void ConvertExport(TextReader& in, TextWriter& out, RecipeStarted on_recipe, void* context);

}  // namespace Mcb

#endif  // LADLE_INTERACTIVE_MCB_CONVERSION_HPP
