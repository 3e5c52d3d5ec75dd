// The normalisation of one ingredient row of a CC export into the unit code
// and text of its import-file line.
//
// The text gets its letter case tidied and its first " -" turned into ";";
// CC's unit abbreviations are mapped onto the 28 unit codes, some with a
// word put before the text; a zero quantity becomes 1.  A unit that cannot
// be mapped becomes "ea", and the result says so, for the writer's warning.
//
// The recipe writer has the text written straight into the line it writes
// (NormaliseInto); NormaliseIngredient gives the whole of it as one record
// (skimo --check).
#ifndef LADLE_SKIMO_INGREDIENT_NORMALISATION_HPP
#define LADLE_SKIMO_INGREDIENT_NORMALISATION_HPP

#include <cstddef>
#include <string_view>

#include "shared/format/bounded_text.hpp"
#include "shared/format/import_format.hpp"
#include "skimo/recipe_buffer.hpp"

// True when the first two characters of `code` are one of the 28 unit codes
// of the import format, exactly: same letter case, blanks included.
bool IsUnitCode(std::string_view code);

// What NormaliseInto gives beside the text it writes.
struct NormalisedParts {
  ImportFormat::UnitCode unit_code;  // always two characters
  std::size_t text_length = 0;       // of the text written
  // Set when the row's unit, lower-cased, maps onto no unit code; it is
  // then `invalid_unit` and the code is "ea".
  bool unit_invalid = false;
  BoundedText<2> invalid_unit;
  // Set when a word put before the text ("Med ", "cl ") pushed more than
  // blanks past its 28 characters.
  bool text_cut = false;
};

// The text of `row`'s line written at `to`, which has room for
// kIngredientTextMax characters (all of which it may fill), and its unit
// code.  The recipe writer gives it the text's place in the line it writes.
NormalisedParts NormaliseInto(const IngredientRow& row, char* to);

// The quantity the line gets: a zero quantity becomes 1.
inline double WrittenQuantity(const IngredientRow& row) {
  return row.quantity == 0 ? 1.0 : row.quantity;
}

struct NormalisedIngredient {
  double quantity = 0;
  ImportFormat::UnitCode unit_code;
  ImportFormat::IngredientText text;
  // As in NormalisedParts.
  bool unit_invalid = false;
  BoundedText<2> invalid_unit;
  bool text_cut = false;
};

// The unit code, text and quantity of `row`'s import-file line.
NormalisedIngredient NormaliseIngredient(const IngredientRow& row);

#endif  // LADLE_SKIMO_INGREDIENT_NORMALISATION_HPP
