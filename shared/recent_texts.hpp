// A table of the results last found for short texts, for pure work on texts
// that a collection repeats (quantity columns, amounts, unit texts): a text met again is looked
// up instead of worked out.  Only texts of at most eight bytes are kept; the
// table has 256 places, and a new text takes the place its bytes pick from
// the one there before.  The work must be pure, so that a result found here
// is exactly the one the work gives.
#ifndef LADLE_SHARED_RECENT_TEXTS_HPP
#define LADLE_SHARED_RECENT_TEXTS_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>


constexpr std::size_t kRecentPlaces = 256;

template <typename Result>
class RecentTexts {
 public:
  static constexpr std::size_t kLongest = 8;

  // The result kept for `text`, or null.
  const Result* Find(std::string_view text) const {
    if (text.size() > kLongest) return nullptr;
    std::uint64_t key = KeyOf(text);
    const Place& place = places_[PlaceOf(key, text.size())];
    bool same = place.length == text.size() && place.key == key;
    return same ? &place.result : nullptr;
  }

  // Keeps `result` for `text` (nothing for a longer text).
  void Keep(std::string_view text, const Result& result) {
    if (text.size() > kLongest) return;
    std::uint64_t key = KeyOf(text);
    Place& place = places_[PlaceOf(key, text.size())];
    place.length = text.size();
    place.key = key;
    place.result = result;
  }

 private:
  // The bytes in a word: byte i in bits 8i to 8i + 7, or the word's own
  // order for eight bytes (the length tells "a" from "a" and a zero byte, and
  // keys of one length are always made the same way).
  static std::uint64_t KeyOf(std::string_view text) {
    std::uint64_t key = 0;
    if (text.size() == kLongest) {  // the common case of fixed columns: one load
      std::memcpy(&key, text.data(), kLongest);
      return key;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
      key |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return key;
  }

  // The length picks too, so that texts that differ only by trailing zero
  // bytes do not share a place.
  static std::size_t PlaceOf(std::uint64_t key, std::size_t length) {
    return static_cast<std::size_t>(((key + length) * 0x9E3779B97F4A7C15ull) >> 56);
  }

  struct Place {
    std::size_t length = kLongest + 1;  // no text yet
    std::uint64_t key = 0;
    Result result{};
  };
  Place places_[kRecentPlaces];
};

#endif  // LADLE_SHARED_RECENT_TEXTS_HPP
