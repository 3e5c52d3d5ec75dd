// The two number texts of a Micro Cookbook export that are not quantities:
// the servings of a recipe and the number in front of an "oz" unit.
#ifndef LADLE_SIEVO_MCB_NUMBERS_HPP
#define LADLE_SIEVO_MCB_NUMBERS_HPP

#include <cstdint>
#include <string_view>

namespace Mcb {

// A whole number of the signed 16-bit range: leading blanks, an optional "+"
// or "-", then decimal digits or "$" and hexadecimal digits (either case),
// and nothing after them ('12', ' 4', '-2', '$1F', '-$10').  False for any
// other text and for a value outside -32768 to 32767 ('$8000' is 32768).
bool ConvertServings(std::string_view text, std::int16_t& value);

// A decimal number: leading blanks, an optional sign, digits with an optional
// point and digits after it, or a point and digits ('5', '5.', '.5', '5.5'),
// then an optional exponent (e or E, an optional sign, digits), and nothing
// after.  False for any other text and for a value beyond the range of a
// double.
bool ConvertDecimalNumber(std::string_view text, double& value);

}  // namespace Mcb

#endif  // LADLE_SIEVO_MCB_NUMBERS_HPP
