// Reading the quoted fields of a Micro Cookbook export record.
//
// A field is the text between a double quote and the next one; nothing can
// quote a double quote.  Only the positions of the quotes count: commas and
// blanks between fields are not looked at.  Positions are 1-based.
#ifndef LADLE_INTERACTIVE_MCB_FIELDS_HPP
#define LADLE_INTERACTIVE_MCB_FIELDS_HPP

#include <cstddef>
#include <string_view>

namespace Mcb {

// The next field of `text` after position `pos`: the search for its opening
// quote starts at the position after `pos` and stops on the last position
// of the text; the field is everything after that quote up to the next
// double quote, or to the end of the text when none follows.  Leaves `pos`
// on that closing quote, ready for the next field (past the end when there
// is none).  Start with `pos` 1 for field 1 (the record tag fills positions
// 1 to 4, so a quote in position 1 never opens a field).  A field the text
// does not hold is empty.
std::string_view NextField(std::string_view text, std::size_t& pos);

// The title of a "REC," record: the text between its first two double
// quotes, where neither quote may be the record's last character.  Empty
// when there are not two such quotes or nothing stands between them.
std::string_view TitleField(std::string_view record);

// The servings text of a "REC," record: what stands between the last double
// quote and the one before it, or from the start of the record when there is
// only one.  Empty when the record holds no double quote.
std::string_view LastQuotedField(std::string_view record);

}  // namespace Mcb

#endif  // LADLE_INTERACTIVE_MCB_FIELDS_HPP
