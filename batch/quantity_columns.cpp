#include "batch/quantity_columns.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/quantity_parser.hpp"
#include "shared/recent_places.hpp"

namespace {

constexpr std::size_t kColumns = 8;

struct Place {
  bool filled = false;
  std::uint64_t bytes = 0;
  double quantity = 0;
};

Place g_places[kRecentPlaces];

}  // namespace

double ParseQuantityColumns(std::string_view columns) {
  while (!columns.empty() && columns.front() == ' ') columns.remove_prefix(1);
  while (!columns.empty() && columns.back() == ' ') columns.remove_suffix(1);
  bool error = false;
  double quantity = ParseQuantity(columns, error);
  return error ? 0 : quantity;
}

double QuantityOfColumns(std::string_view columns) {
  if (columns.size() != kColumns) return ParseQuantityColumns(columns);
  std::uint64_t bytes;
  std::memcpy(&bytes, columns.data(), sizeof bytes);
  Place& place = g_places[RecentPlaceOf(bytes)];
  if (place.filled && place.bytes == bytes) return place.quantity;
  place.quantity = ParseQuantityColumns(columns);
  place.bytes = bytes;
  place.filled = true;
  return place.quantity;
}
