#include "interactive/mcb_fields.hpp"

#include "shared/byte_search.hpp"
#include "shared/lowest_bit.hpp"

namespace Mcb {
namespace {

// The index of the first quote at or after index `from` (at most the
// length), or the length.
std::size_t QuoteAtOrAfter(std::string_view text, std::size_t from) {
  return FindByte(text, from, '"');
}

}  // namespace

void NextQuote(std::string_view text, std::size_t& pos) {
  std::size_t last = text.size();
  if (pos >= last) {
    pos = last;
    return;
  }
  // 1-based pos + 1 is 0-based index pos; no quote after it stops at the end.
  std::size_t quote = QuoteAtOrAfter(text, pos);
  pos = quote == last ? last : quote + 1;
}

std::string_view NextField(std::string_view text, std::size_t& pos) {
  NextQuote(text, pos);
  if (pos >= text.size()) {  // nothing stands after the last position
    pos = text.size() + 1;
    return std::string_view();
  }
  std::size_t close = QuoteAtOrAfter(text, pos) + 1;  // one past the end without a quote
  std::string_view field(text.data() + pos, close - 1 - pos);
  pos = close;
  return field;
}

RecordFields::RecordFields(std::string_view record) : text_(record) {
  if (text_.size() > kListedMax) return;
  std::uint64_t marks[kListedMax / 64 + 1];
  MarkByte(text_, '"', marks);
  std::size_t count = 0;
  for (std::size_t word = 0; word <= text_.size() / 64; ++word) {
    for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
      quotes_[count++] = static_cast<std::uint16_t>(word * 64 + LowestBit(bits));
    }
  }
  count_ = count;
}

std::size_t RecordFields::SearchQuote(std::size_t from) const {
  return Mcb::QuoteAtOrAfter(text_, from);
}

std::string_view QuotedField(std::string_view text, int n) {
  std::size_t pos = 1;
  std::string_view field;
  for (int i = 0; i < n; ++i) field = NextField(text, pos);
  return field;
}

std::string_view TitleField(std::string_view record) {
  // Neither quote may be the last character of the record.
  std::string_view searched = record.substr(0, record.empty() ? 0 : record.size() - 1);
  std::size_t open = searched.find('"');
  if (open == std::string_view::npos) return std::string_view();
  std::size_t close = searched.find('"', open + 1);
  if (close == std::string_view::npos) return std::string_view();
  return searched.substr(open + 1, close - open - 1);
}

std::string_view LastQuotedField(std::string_view record) {
  std::size_t last = record.rfind('"');
  if (last == std::string_view::npos) return std::string_view();
  std::size_t before = last == 0 ? std::string_view::npos : record.rfind('"', last - 1);
  std::size_t first = before == std::string_view::npos ? 0 : before + 1;
  return record.substr(first, last - first);
}

}  // namespace Mcb
