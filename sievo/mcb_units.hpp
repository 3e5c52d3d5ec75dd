// Micro Cookbook unit texts to import-file unit codes.
//
// The unit text is tested for a row of texts it may contain, in a fixed
// order, case counting ('Cup' holds no "cup"); the first that it holds gives
// the code, and a text that holds none of them is "ea".  An empty unit text
// is "x ".  A unit with "oz" may carry its own amount in front ('8-oz',
// '8 oz can'), which then replaces the quantity.
#ifndef LADLE_SIEVO_MCB_UNITS_HPP
#define LADLE_SIEVO_MCB_UNITS_HPP

#include <string_view>

namespace Mcb {

// The unit code for `unit_text`; `quantity` changes only for an "oz" unit
// with a number before the "oz".
std::string_view UnitCodeFor(std::string_view unit_text, double& quantity);

// True when the text before the "oz" of `unit_text` holds more than blanks
// and "-" but is no number ('1/2 oz'): an amount the quantity does not get.
bool OunceAmountUnread(std::string_view unit_text);

}  // namespace Mcb

#endif  // LADLE_SIEVO_MCB_UNITS_HPP
