// Reading the quoted fields of a Micro Cookbook export record.
//
// A field is the text between a double quote and the next one; nothing can
// quote a double quote.  Only the positions of the quotes count: commas and
// blanks between fields are not looked at.  Positions are 1-based.
#ifndef LADLE_INTERACTIVE_MCB_FIELDS_HPP
#define LADLE_INTERACTIVE_MCB_FIELDS_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Mcb {

// Moves `pos` one place on, then on until it stands on a double quote or on
// the last position of `text`.  A position at or past the end ends at the end.
void NextQuote(std::string_view text, std::size_t& pos);

// The field after the quote that NextQuote finds from `pos`: everything up to
// the next double quote, or to the end of the text when none follows.  Leaves
// `pos` on that closing quote, ready for the next field.  Start with `pos` 1
// for field 1 (the record tag fills positions 1 to 4).  A field the text does
// not hold is empty.
std::string_view NextField(std::string_view text, std::size_t& pos);

// The fields of one record in turn, as NextField gives them from position
// 1, with the places of the record's quotes found once for all of them.
class RecordFields {
 public:
  explicit RecordFields(std::string_view record);

  std::string_view Next() {
    std::size_t size = text_.size();
    // Past the opening quote: the first one after position pos_.
    if (pos_ < size) pos_ = QuoteAtOrAfter(pos_) + 1;
    if (pos_ >= size) {  // nothing stands after the last position
      pos_ = size + 1;
      return std::string_view();
    }
    std::size_t close = QuoteAtOrAfter(pos_);  // the end without a quote
    std::string_view field(text_.data() + pos_, close - pos_);
    pos_ = close + 1;
    return field;
  }

 private:
  static constexpr std::size_t kListedMax = 255;  // longer records search as NextField does

  // The index of the first quote at or after `from`, or the length; the
  // searches only go forward.
  std::size_t QuoteAtOrAfter(std::size_t from) {
    if (text_.size() > kListedMax) return SearchQuote(from);
    std::size_t next = next_;
    while (next < count_ && quotes_[next] < from) ++next;
    next_ = next;
    return next < count_ ? quotes_[next] : text_.size();
  }
  std::size_t SearchQuote(std::size_t from) const;

  std::string_view text_;
  std::size_t pos_ = 1;
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  std::uint16_t quotes_[kListedMax];  // the quotes' indices, in order
};

// The n-th quoted field (1-based) of `text`.
std::string_view QuotedField(std::string_view text, int n);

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
