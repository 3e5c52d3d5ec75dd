// ParseQuantity: the quantity text of one ingredient ('1 1/2', '1-1/2',
// '3/4', '.5', '2') to a number.
//
// Pure: no state, no output.  A rejected text sets `error`; the result then
// means nothing and the caller uses its own value.  Accepted is a whole part
// and/or a fraction "numerator/denominator", the whole part separated from
// the fraction by one blank or one "-".  Each number keeps its first five
// characters (digits and points).  A whole part followed by a blank and a
// second number without "/" ('1 2', '1 .5') is rejected.  `value_cut`, when
// given, tells whether keeping five characters changed a number's value
// ('123456' read as 12345; not '1.50000'), for the check of what a
// conversion loses.
#ifndef LADLE_SHARED_FORMAT_QUANTITY_PARSER_HPP
#define LADLE_SHARED_FORMAT_QUANTITY_PARSER_HPP

#include <cstddef>
#include <string_view>

// The characters each number keeps.
constexpr std::size_t kQuantityNumberMax = 5;

double ParseQuantity(std::string_view text, bool& error, bool* value_cut = nullptr);

#endif  // LADLE_SHARED_FORMAT_QUANTITY_PARSER_HPP
