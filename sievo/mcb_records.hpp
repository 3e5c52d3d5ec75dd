// The conversion of a Micro Cookbook export file into an import file: every
// record of the export and what it does to the import file.
//
// An export file is a text file of records, one a line, of which the first
// 100 characters count.  The first four characters are the record tag:
//   REM,  a remark (ignored)
//   REC,  the start of a recipe: title in the first quoted field, servings
//         in the last one
//   CLA,  one category: every character inside double quotes
//   ING,  one ingredient: amount, unit, note and name in quoted fields 1-4
//   DIR,  one line of directions in quoted field 1
// Fields are the texts between a double quote and the next one; the
// characters between fields are not looked at.  A missing field is empty and
// a field without its closing quote runs to the end of the record.  Any
// other tag is ignored.
//
// What one record leaves for later ones (the categories waiting for their
// line, the servings of the open recipe) lives in the run's one conversion
// state; everything else a record needs lives only while it is converted.
// The lines go out through the shared import-file line writers, in the
// interactive converter's dialect.
#ifndef LADLE_SIEVO_MCB_RECORDS_HPP
#define LADLE_SIEVO_MCB_RECORDS_HPP

#include <cstddef>
#include <string_view>

#include "shared/files/text_file.hpp"
#include "shared/format/conversion_loss.hpp"

namespace Mcb {

constexpr std::size_t kRecordMax = 100;

// Called for every "REC," record with the recipe's title, once the title is
// known (the screen shows "Processing: " and the title); the title is good
// only during the call.
using RecipeStarted = void (*)(std::string_view title, void* context);

// Reads every record of `in` (lines of at most kRecordMax characters; the
// rest of a longer line is skipped; a Ctrl-Z ends the file) and acts on it,
// closes `in`, writes the categories still pending and the closing line of
// 77 "-", and closes `out`.  A failed read, write or close ends the program
// with the run-time error report.  `on_recipe` may be null.  With a
// `watch` (sievo --check), its listener hears of every place where the
// import file holds less
// or other than the export says, as the record is converted,
// with the record's 1-based line: the fields cut, the title "Untitled" and
// the servings 1 put in place of what the record holds, the quantity that
// could not be read or that an "oz" unit replaced, an "oz" unit's amount
// that could not be read, the unit "ea", the sixth category, a category no
// recipe follows, an ingredient before the first recipe, text outside the
// double quotes, a field no operation reads, each record of no known kind
// but a remark, the lines after a Ctrl-Z, and the fields the import file has
// no place for (a "REC," record's source); and with its writes_import_file
// false no line is written (`out` is only closed).
struct McbLossWatch {
  LossListener listener;
  bool writes_import_file = true;
};
void ConvertExport(TextReader& in, TextWriter& out, RecipeStarted on_recipe, void* context,
                   const McbLossWatch* watch = nullptr);

}  // namespace Mcb

#endif  // LADLE_SIEVO_MCB_RECORDS_HPP
