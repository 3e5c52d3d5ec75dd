// Unit tables looked up by two bytes, the one way both converters find a
// unit: skimo its unit codes and its CC units, sievo the texts a Micro
// Cookbook unit may hold.
//
// A UnitIndex is made from a table of at most 32 entries, each with a text
// of two characters or more, when the program is compiled (IndexOf).  For
// every byte it holds the entries whose text has that byte first and those
// whose text has it second, one bit an entry, bit i for entry i.  Starting
// gives the entries whose text begins with two given bytes in one look: in
// a table of two-character texts, the entries equal to them.  The lowest bit
// of a set (FirstEntry) is the first of its entries in the table's order.
// Each table's file asserts that its index is complete.
#ifndef LADLE_SHARED_FORMAT_UNIT_INDEX_HPP
#define LADLE_SHARED_FORMAT_UNIT_INDEX_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

struct UnitIndex {
  using Entries = std::uint32_t;  // bit i: entry i of the table
  static constexpr std::size_t kMaxEntries = 32;

  Entries first[256] = {};
  Entries second[256] = {};
  bool complete = true;  // every entry's text is in the index

  // The entries whose text begins with `a` and then `b`.
  constexpr Entries Starting(char a, char b) const {
    return first[static_cast<unsigned char>(a)] & second[static_cast<unsigned char>(b)];
  }
};

// The first entry, in the table's order, of a set that is not empty.
inline std::size_t FirstEntry(UnitIndex::Entries entries) {
  return static_cast<std::size_t>(__builtin_ctz(entries));
}

// The index of `table`, whose entries have the texts `text_of(entry)`; not
// `complete` when a text is shorter than two characters.
template <typename Entry, std::size_t N, typename TextOf>
constexpr UnitIndex IndexOf(const Entry (&table)[N], TextOf text_of) {
  static_assert(N <= UnitIndex::kMaxEntries, "one bit an entry in a 32-bit set");
  UnitIndex index;
  for (std::size_t i = 0; i < N; ++i) {
    std::string_view text = text_of(table[i]);
    if (text.size() < 2) {
      index.complete = false;
      continue;
    }
    index.first[static_cast<unsigned char>(text[0])] |= UnitIndex::Entries{1} << i;
    index.second[static_cast<unsigned char>(text[1])] |= UnitIndex::Entries{1} << i;
  }
  return index;
}

#endif  // LADLE_SHARED_FORMAT_UNIT_INDEX_HPP
