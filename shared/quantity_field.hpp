// The two quantity fields that open an ingredient line of the import file.
//
// FormatQuantity, the batch converter's fraction field: a quantity becomes a
// whole number, a fraction with the denominator 2, 3, 4, 8 or 16, or both,
// right-justified in exactly 7 characters ('      2', '    3/4', '  1 1/2').
// A quantity above 500000 or below 0.036 gives the out-of-range mark
// " +++++ ".  Every step is one double operation, in a fixed order, so that
// every quantity gets the same field on every machine.
//
// FormatTwoDecimalField, the interactive converter's field: the quantity
// rounded to hundredths (half away from zero), with exactly two decimals, at
// least one digit before the point and "-" before a negative value; padded
// with blanks on the left to 7 characters, or wider when the number needs
// more.
#ifndef LADLE_SHARED_QUANTITY_FIELD_HPP
#define LADLE_SHARED_QUANTITY_FIELD_HPP

#include <cstddef>
#include <string_view>

#include "shared/bounded_text.hpp"
#include "shared/import_format.hpp"

namespace ImportFormat {

constexpr std::string_view kOutOfRangeMark = " +++++ ";

// The fraction field: always exactly kQuantityFieldWidth characters.
using QuantityField = BoundedText<kQuantityFieldWidth>;

QuantityField FormatQuantity(double quantity);

// The two-decimal field: room for the widest double.
struct TwoDecimalField {
  char text[400];
  std::size_t length;
  std::string_view View() const { return std::string_view(text, length); }
};

TwoDecimalField FormatTwoDecimalField(double quantity);

}  // namespace ImportFormat

#endif  // LADLE_SHARED_QUANTITY_FIELD_HPP
