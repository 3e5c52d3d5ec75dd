#include "interactive/mcb_fields.hpp"

#include <cstring>

namespace Mcb {
namespace {

// The index of the first double quote of `text` at or after index `from`,
// or the size of the text when none stands there.
std::size_t QuoteFrom(std::string_view text, std::size_t from) {
  if (from >= text.size()) return text.size();
  const void* quote = std::memchr(text.data() + from, '"', text.size() - from);
  return quote == nullptr ? text.size() : static_cast<const char*>(quote) - text.data();
}

}  // namespace

std::string_view NextField(std::string_view text, std::size_t& pos) {
  // The character after 1-based position `pos` is the one at index `pos`.
  std::size_t open = QuoteFrom(text, pos);
  // No quote, or one only on the last position.
  if (open + 1 >= text.size()) {
    pos = text.size() + 1;
    return std::string_view();
  }
  std::size_t close = QuoteFrom(text, open + 1);
  pos = close + 1;  // on the closing quote, or past the end without one
  return text.substr(open + 1, close - open - 1);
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
  // A quote at index 0 has nothing before it; last - 1 would wrap round to npos and make rfind
  // find that same quote again.
  std::size_t before = last == 0 ? std::string_view::npos : record.rfind('"', last - 1);
  std::size_t first = before == std::string_view::npos ? 0 : before + 1;
  return record.substr(first, last - first);
}

}  // namespace Mcb
