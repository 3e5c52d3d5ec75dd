// The whole-number texts of both export formats (servings, mostly).
#ifndef LADLE_SHARED_FORMAT_WHOLE_NUMBER_HPP
#define LADLE_SHARED_FORMAT_WHOLE_NUMBER_HPP

#include <string_view>

// Leading blanks, an optional "+" or "-", then decimal digits, or "$" and
// hexadecimal digits in either case, and nothing after them ('12', ' 4',
// '-2', '$1F', '-$10').  False for any other text: an empty one, a sign
// alone, a blank or any other character after the digits.
//
// The magnitude stops growing at kWholeNumberCeiling, so a long text of
// digits gives a value that is simply too large for any caller's range.
constexpr long kWholeNumberCeiling = 1L << 24;
bool ConvertWholeNumber(std::string_view text, long& value);

#endif  // LADLE_SHARED_FORMAT_WHOLE_NUMBER_HPP
