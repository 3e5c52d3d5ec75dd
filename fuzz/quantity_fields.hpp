// The two forms of the quantity field, read back by the fuzz targets.  Each
// check aborts through Require when the field breaks its form.
#ifndef LADLE_FUZZ_QUANTITY_FIELDS_HPP
#define LADLE_FUZZ_QUANTITY_FIELDS_HPP

#include <string_view>

namespace QuantityFields {

// The batch converter's field: exactly 7 characters, either the out-of-range
// mark " +++++ " or, right-justified after blanks, a whole number W, a
// fraction N/D, or "W N/D", where W has no leading zero, D is 2, 3, 4, 8 or
// 16 (16 only without a whole number) and 1 <= N < D.  Gives false for the
// mark, else true and the value it stands for.
bool CheckFractionField(std::string_view field, double& value);

// The interactive converter's field at the start of `line`: an optional
// "-", digits (no leading zero but a lone one), a point and two digits,
// padded with blanks on the left to 7 characters, or unpadded when longer.
// Gives the number without its padding; the field is max(7, its length) wide.
std::string_view CheckTwoDecimalField(std::string_view line);

}  // namespace QuantityFields

#endif  // LADLE_FUZZ_QUANTITY_FIELDS_HPP
