// FormatQuantity: the 7-character quantity field that opens every ingredient
// line of the import file.
//
// A quantity becomes a whole number, a fraction with the denominator 2, 3, 4,
// 8 or 16, or both, right-justified ('      2', '    3/4', '  1 1/2').  A
// quantity above 500000 or below 0.036 gives the out-of-range mark " +++++ ".
// Every step is one double operation, in a fixed order, so that every
// quantity gets the same field on every machine.
#ifndef LADLE_BATCH_FRACTION_FORMAT_HPP
#define LADLE_BATCH_FRACTION_FORMAT_HPP

#include "shared/bounded_text.hpp"

constexpr std::string_view kOutOfRangeMark = " +++++ ";

// The quantity field: always exactly 7 characters.
using QuantityField = BoundedText<7>;

QuantityField FormatQuantity(double quantity);

#endif  // LADLE_BATCH_FRACTION_FORMAT_HPP
