/*
 * Cuts quoted fields out of a record as views into the caller's bytes, so a result lasts only as
 * long as they do.
 */
#include "sievo/mcb_fields.hpp"

namespace Mcb {

std::string_view TitleField(std::string_view record) {
  // Neither quote may be the last character of the record.
  std::string_view searched = record.substr(0, record.empty() ? 0 : record.size() - 1);
  std::size_t open = searched.find('"');
  if (open == std::string_view::npos) return std::string_view();
  std::size_t close = searched.find('"', open + 1);
  // The record "Pie" ends here: its closing quote was cut off.
  if (close == std::string_view::npos) return std::string_view();
  return searched.substr(open + 1, close - open - 1);
}

std::string_view LastQuotedField(std::string_view record) {
  std::size_t last = record.rfind('"');
  if (last == std::string_view::npos) return std::string_view();
  // At 0, last - 1 would wrap round and find the same quote again.
  std::size_t before = last == 0 ? std::string_view::npos : record.rfind('"', last - 1);
  // With a single quote the field starts the record: abc" gives abc.
  std::size_t first = before == std::string_view::npos ? 0 : before + 1;
  return record.substr(first, last - first);
}

}  // namespace Mcb
