// The tables of things met last (quantity fields, quantity columns): a
// 64-bit key picks one of 256 places by the top bits of its product with an
// odd constant, so that keys differing in any of their bits spread over the
// table.  A new key simply takes its place from the one there before.
#ifndef LADLE_SHARED_RECENT_PLACES_HPP
#define LADLE_SHARED_RECENT_PLACES_HPP

#include <cstddef>
#include <cstdint>

constexpr std::size_t kRecentPlaces = 256;

inline std::size_t RecentPlaceOf(std::uint64_t key) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
}
static_assert(kRecentPlaces == 256, "RecentPlaceOf gives eight bits");

#endif  // LADLE_SHARED_RECENT_PLACES_HPP
