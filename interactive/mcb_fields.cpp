#include "interactive/mcb_fields.hpp"

namespace Mcb {
namespace {

// The position one place on from `pos`, then on until it stands on a double
// quote or on the last position of `text`; from a position at or past the
// end, the end.
std::size_t NextQuote(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  // The position after 1-based `pos` is the character at index `pos`.
  std::size_t quote = text.find('"', pos);
  return quote == std::string_view::npos ? text.size() : quote + 1;
}

}  // namespace

std::string_view NextField(std::string_view text, std::size_t& pos) {
  pos = NextQuote(text, pos);
  if (pos >= text.size()) {  // nothing stands after the last position
    pos = text.size() + 1;
    return std::string_view();
  }
  // `pos` stands on the opening quote: the field starts at index `pos`.
  std::size_t close = text.find('"', pos);
  if (close == std::string_view::npos) close = text.size();
  std::string_view field = text.substr(pos, close - pos);
  pos = close + 1;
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
