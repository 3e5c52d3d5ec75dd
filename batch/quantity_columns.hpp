// The quantity of a CC ingredient line: columns 8 to 15, blanks around it
// dropped, read by the quantity parser; a text the parser rejects is 0.
#ifndef LADLE_BATCH_QUANTITY_COLUMNS_HPP
#define LADLE_BATCH_QUANTITY_COLUMNS_HPP

#include <string_view>

// `columns` as the line gives them (at most eight characters).
double QuantityOfColumns(std::string_view columns);

#endif  // LADLE_BATCH_QUANTITY_COLUMNS_HPP
