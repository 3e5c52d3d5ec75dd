// The normalisation of one ingredient row of a CC export into the unit code
// and text of its import-file line.
//
// The text gets its letter case tidied and its first " -" turned into ";";
// CC's unit abbreviations are mapped onto the 28 unit codes; a zero
// quantity becomes 1.  A unit that cannot be mapped becomes "ea", and the
// result says so, for the writer's warning.
#ifndef LADLE_SKIMO_INGREDIENT_NORMALISATION_HPP
#define LADLE_SKIMO_INGREDIENT_NORMALISATION_HPP

#include <string_view>

#include "shared/format/bounded_text.hpp"
#include "shared/format/import_format.hpp"
#include "skimo/recipe_buffer.hpp"

// True when the first two characters of `code` are one of the 28 unit codes
// of the import format, exactly: same letter case, blanks included.
bool IsUnitCode(std::string_view code);

struct NormalisedIngredient {
  double quantity = 0;
  ImportFormat::UnitCode unit_code;
  ImportFormat::IngredientText text;
  // Set when the row's unit, lower-cased, maps onto no unit code; it is
  // then `invalid_unit` and the unit code is "ea".
  bool unit_invalid = false;
  BoundedText<2> invalid_unit;
  // Set when a word put before the text ("Med ", "cl ") pushed more than
  // blanks past its 28 characters.
  bool text_cut = false;
};

// The unit code, text and quantity of `row`'s import-file line.
NormalisedIngredient NormaliseIngredient(const IngredientRow& row);

#endif  // LADLE_SKIMO_INGREDIENT_NORMALISATION_HPP
