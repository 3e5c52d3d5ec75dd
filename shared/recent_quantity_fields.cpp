#include "shared/recent_quantity_fields.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shared/bounded_text.hpp"
#include "shared/quantity_field.hpp"

namespace ImportFormat {
namespace {

constexpr std::size_t kPlaces = 256;
constexpr std::size_t kFieldMax = 15;

struct Place {
  bool filled = false;
  std::uint64_t bits = 0;
  BoundedText<kFieldMax> field;
};

struct Table {
  Place places[kPlaces];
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

// The place of a value: the top bits of its bits times an odd constant, so
// that values differing only in their low bits spread over the table.
std::size_t PlaceOf(std::uint64_t bits) {
  return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 56);
}
static_assert(kPlaces == 256, "PlaceOf gives eight bits");

}  // namespace

std::string_view RecentQuantityField(double quantity, QuantityStyle style) {
  bool fraction = style == QuantityStyle::kFraction;
  std::uint64_t bits = BitsOf(quantity);
  Place& place = (fraction ? g_fraction_fields : g_two_decimal_fields).places[PlaceOf(bits)];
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
