// The quantity of a CC ingredient line: columns 8 to 15, blanks around it
// dropped, read by the quantity parser; a text the parser rejects is 0.
//
// The quantities of the last columns met are kept by their bytes
// (shared/recent_texts.hpp), so that columns met again are looked up instead
// of parsed: a collection repeats few quantities, and parsing one costs more
// than the rest of its line.  The parser is pure, so a quantity found there
// is exactly the one it gives.
#ifndef LADLE_BATCH_QUANTITY_COLUMNS_HPP
#define LADLE_BATCH_QUANTITY_COLUMNS_HPP

#include <string_view>

// `columns` as the line gives them (at most eight characters).
double QuantityOfColumns(std::string_view columns);

// The same, read again from `columns` every time (the tests compare both).
double ParseQuantityColumns(std::string_view columns);

#endif  // LADLE_BATCH_QUANTITY_COLUMNS_HPP
