#include "shared/recent_quantity_fields.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/bounded_text.hpp"
#include "shared/quantity_field.hpp"
#include "shared/recent_places.hpp"

namespace ImportFormat {
namespace {

constexpr std::size_t kFieldMax = 15;

struct Place {
  bool filled = false;
  std::uint64_t bits = 0;
  BoundedText<kFieldMax> field;
};

struct Table {
  Place places[kRecentPlaces];
};

// The fields met last, one table for each style.
Table g_fraction_fields;
Table g_two_decimal_fields;
// A field too wide for a place, kept until the next call.
TwoDecimalField g_wide_field;

std::uint64_t BitsOf(double quantity) {
  std::uint64_t bits;
  std::memcpy(&bits, &quantity, sizeof bits);
  return bits;
}

}  // namespace

std::string_view RecentQuantityField(double quantity, QuantityStyle style) {
  bool fraction = style == QuantityStyle::kFraction;
  std::uint64_t bits = BitsOf(quantity);
  Place& place = (fraction ? g_fraction_fields : g_two_decimal_fields).places[RecentPlaceOf(bits)];
  if (place.filled && place.bits == bits) return place.field.View();

  if (fraction) {
    place.field = FormatQuantity(quantity).View();
  } else {
    g_wide_field = FormatTwoDecimalField(quantity);
    if (g_wide_field.length > kFieldMax) return g_wide_field.View();
    place.field = g_wide_field.View();
  }
  place.filled = true;
  place.bits = bits;
  return place.field.View();
}

}  // namespace ImportFormat
