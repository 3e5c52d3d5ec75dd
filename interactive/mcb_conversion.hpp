// A whole conversion of a Micro Cookbook export file into an import file:
// the run that owns the conversion state and hands every record of the
// export to its record operation (mcb_records.hpp).
#ifndef LADLE_INTERACTIVE_MCB_CONVERSION_HPP
#define LADLE_INTERACTIVE_MCB_CONVERSION_HPP

#include "interactive/mcb_records.hpp"
#include "shared/text_file.hpp"

namespace Mcb {

// Sets the start values, reads every record of `in` (lines of at most 100
// characters; the rest of a longer line is skipped; a Ctrl-Z ends the file)
// and acts on it, closes `in`, writes the categories still pending and the
// closing line of 77 "-", and closes `out`.  A failed read, write or close
// ends the program with the run-time error report.  `on_recipe` may be null.
void ConvertExport(TextReader& in, TextWriter& out, RecipeStarted on_recipe, void* context);

}  // namespace Mcb

#endif  // LADLE_INTERACTIVE_MCB_CONVERSION_HPP
