// The Micro Cookbook export records: what each record does to the import file.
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
// a field without its closing quote runs to the end of the record.
//
// Nothing is held per recipe: what one record leaves for later ones lives in
// the conversion state, which the run owns (one static record for the whole
// run, mcb_conversion.hpp) and passes to every operation.  Each operation
// works on the current record of that state and writes its lines through the
// shared import-file line writers, in the interactive converter's dialect.
#ifndef LADLE_INTERACTIVE_MCB_RECORDS_HPP
#define LADLE_INTERACTIVE_MCB_RECORDS_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/bounded_text.hpp"
#include "shared/import_format.hpp"
#include "shared/text_file.hpp"

namespace Mcb {

constexpr std::size_t kRecordMax = 100;
constexpr std::size_t kCategoryEntries = 5;
// How much of the amount, unit and note fields of an "ING," record counts.
constexpr std::size_t kAmountTextMax = 10;
constexpr std::size_t kUnitTextMax = 10;
constexpr std::size_t kNoteTextMax = 20;

struct ConversionState {
  // The current export record, at most kRecordMax characters; the reader's
  // view, good until the next record is read.
  std::string_view record;
  ImportFormat::TitleText title;
  std::int16_t servings = 0;
  ImportFormat::CategoryText categories[kCategoryEntries];
  std::int16_t category_count = 0;  // entries in use, 0 to 5
  double quantity = 0;
  // The fields of an "ING," record as far as they count: views of the
  // record, cut at their widths (kAmountTextMax and so on), and like it
  // good until the next record is read.
  std::string_view amount_text;
  std::string_view unit_text;
  std::string_view note_text;
  std::string_view unit_code;  // one of ImportFormat::kUnitCodes
  ImportFormat::IngredientText ingredient_text;
  // Set before the first record, cleared by the run's first "REC,".  While it
  // is set no recipe is open: ingredients are not written and categories
  // stay pending.
  bool first_recipe = false;
  // Set at every "REC,", cleared by the recipe's first direction line.
  bool first_direction = false;
};

// Start values of a run: first-recipe flag set, category table empty.
void SetStartValues(ConversionState& state);

// Called for every "REC," record with the recipe's title, once the title is
// known (the screen shows "Processing: " and the title).
using RecipeStarted = void (*)(std::string_view title, void* context);

// Acts on the current record of `state` by its record tag, the first four
// characters, compared exactly; unknown tags are ignored.  `on_recipe` may
// be null.
void DispatchRecord(ConversionState& state, TextWriter& out, RecipeStarted on_recipe,
                    void* context);

// The operations of the record tags, each on the current record of `state`.
//
// "REC,": writes the end line of the previous recipe (with its pending
// categories first), the header line, a blank line and the title line.
void StartRecipe(ConversionState& state, TextWriter& out);
// "REC,", after StartRecipe: the servings from the last quoted field.
void ReadServings(ConversionState& state);
// "CLA,": one more category entry; a sixth while five are pending is ignored.
void AddCategory(ConversionState& state);
// The categories line, the servings line and a blank line; empties the table.
void WriteCategoriesAndServings(ConversionState& state, TextWriter& out);
// WriteCategoriesAndServings when a recipe is open and categories are pending
// (inline: most records have none pending, and the test is all they cost;
// the count is tested first, so that the compiler keeps that test inline).
inline void WritePendingCategories(ConversionState& state, TextWriter& out) {
  if (state.category_count > 0 && !state.first_recipe) WriteCategoriesAndServings(state, out);
}
// "ING,": one ingredient line (none before the run's first "REC,").
void WriteIngredient(ConversionState& state, TextWriter& out);
// "DIR,": one direction line, after a blank line for a recipe's first one.
void WriteDirection(ConversionState& state, TextWriter& out);

}  // namespace Mcb

#endif  // LADLE_INTERACTIVE_MCB_RECORDS_HPP
