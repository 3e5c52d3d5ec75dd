// The quantity fields of the quantities met last, so that a quantity met
// again is looked up instead of formatted: a collection repeats few
// quantities, and a lookup costs a small part of a formatting.
//
// Both formatters (quantity_field.hpp) are pure, so a field found here is
// exactly the field the formatter gives.  A value is known by its bits; each
// style keeps one table of 256 places, a new value taking the place of the one
// its bits pick.  Two-decimal fields wider than 15 characters are formatted
// every time.
#ifndef LADLE_SHARED_RECENT_QUANTITY_FIELDS_HPP
#define LADLE_SHARED_RECENT_QUANTITY_FIELDS_HPP

#include <string_view>

#include "shared/import_format.hpp"

namespace ImportFormat {

// The field of `quantity` in `style`; the view is good until the next call.
std::string_view RecentQuantityField(double quantity, QuantityStyle style);

}  // namespace ImportFormat

#endif  // LADLE_SHARED_RECENT_QUANTITY_FIELDS_HPP
