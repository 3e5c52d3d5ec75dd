// ParseQuantity: the quantity text of one ingredient ('1 1/2', '1-1/2',
// '3/4', '.5', '2') to a number.
//
// Pure: no state, no output.  A rejected text sets `error`; the result then
// means nothing and the caller uses its own value.  Accepted is a whole part
// and/or a fraction "numerator/denominator", the whole part separated from
// the fraction by one blank or one "-".  Each number keeps its first five
// characters (digits and points).  A whole part followed by a blank and a
// second number without "/" ('1 2', '1 .5') is rejected.
#ifndef LADLE_SHARED_QUANTITY_PARSER_HPP
#define LADLE_SHARED_QUANTITY_PARSER_HPP

#include <string_view>

double ParseQuantity(std::string_view text, bool& error);

#endif  // LADLE_SHARED_QUANTITY_PARSER_HPP
