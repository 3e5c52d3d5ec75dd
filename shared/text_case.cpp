#include "shared/text_case.hpp"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kEachByte = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// The eight bytes of `word`, "A" to "Z" made lower case.  Each byte with its
// high bit cleared plus (0x80 - 'A') reaches the high bit from 'A' up, plus
// (0x80 - 'Z' - 1) from just past 'Z' up; no sum carries into the next byte.
// A letter is a byte that reaches the first but not the second and had no
// high bit of its own; its 0x20 bit is set.
std::uint64_t LowerCaseWord(std::uint64_t word) {
  std::uint64_t seven_bits = word & ~kHighBits;
  std::uint64_t from_a = seven_bits + kEachByte * (0x80 - 'A');
  std::uint64_t past_z = seven_bits + kEachByte * (0x80 - 'Z' - 1);
  std::uint64_t letters = from_a & ~past_z & ~word & kHighBits;
  return word | letters >> 2;
}

}  // namespace

// Texts of eight bytes or more end with a word that overlaps the one before
// it: its bytes come from `from` again, so they are the same.
void CopyLowerCase(const char* from, std::size_t n, char* to) {
  if (n < 8) return CopyLowerCasePlain(from, n, to);
  std::uint64_t word;
  for (std::size_t i = 0; i + 8 < n; i += 8) {
    std::memcpy(&word, from + i, 8);
    word = LowerCaseWord(word);
    std::memcpy(to + i, &word, 8);
  }
  std::memcpy(&word, from + n - 8, 8);
  word = LowerCaseWord(word);
  std::memcpy(to + n - 8, &word, 8);
}

void CopyLowerCasePlain(const char* from, std::size_t n, char* to) {
  for (std::size_t i = 0; i < n; ++i) to[i] = LowerCaseLetter(from[i]);
}
