// Reading the quoted fields of a Micro Cookbook export record.
//
// A field is the text between a double quote and the next one; nothing can
// quote a double quote.  Only the positions of the quotes count: commas and
// blanks between fields are not looked at.  Positions are 1-based.
#ifndef LADLE_SIEVO_MCB_FIELDS_HPP
#define LADLE_SIEVO_MCB_FIELDS_HPP

#include <cstddef>
#include <cstring>
#include <string_view>

namespace Mcb {

// The next field of `text` after position `pos`: the search for its opening
// quote starts at the position after `pos` and stops on the last position
// of the text; the field is everything after that quote up to the next
// double quote, or to the end of the text when none follows.  Leaves `pos`
// on that closing quote, ready for the next field (past the end when there
// is none).  Start with `pos` 1 for field 1 (the record tag fills positions
// 1 to 4, so a quote in position 1 never opens a field); `pos` 0 searches
// from position 1 on.  A field the text does not hold is empty.
//
// Inline, for it runs four times on every ingredient record.  The opening
// quote usually stands right after the comma that follows the previous field,
// so it is walked to; the closing one may be far, and memchr finds it.
inline std::string_view NextField(std::string_view text, std::size_t& pos) {
  // The character after 1-based position `pos` is the one at index `pos`.
  std::size_t open = pos;
  while (open < text.size() && text[open] != '"') ++open;
  if (open >= text.size() || open == text.size() - 1) {  // none, or on the last position
    pos = text.size() + 1;
    return std::string_view();
  }
  const char* field = text.data() + open + 1;
  std::size_t rest = text.size() - open - 1;
  const void* close = std::memchr(field, '"', rest);
  std::size_t length = close == nullptr ? rest : static_cast<const char*>(close) - field;
  pos = open + 1 + length + 1;  // on the closing quote, or past the end without one
  return std::string_view(field, length);
}

// The title of a "REC," record: the text between its first two double
// quotes, where neither quote may be the record's last character.  Empty
// when there are not two such quotes or nothing stands between them.
std::string_view TitleField(std::string_view record);

// The servings text of a "REC," record: what stands between the last double
// quote and the one before it, or from the start of the record when there is
// only one.  Empty when the record holds no double quote.
std::string_view LastQuotedField(std::string_view record);

}  // namespace Mcb

#endif  // LADLE_SIEVO_MCB_FIELDS_HPP
