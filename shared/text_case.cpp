#include "shared/text_case.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__) && defined(__GNUC__)
namespace {

// The 16 bytes from `from`, "A" to "Z" made lower case, to `to`.  The
// compares are signed, so the high bytes fall below "A".
void CopyLowerCase16(const char* from, char* to) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
  __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8('A' - 1)),
                                  _mm_cmplt_epi8(bytes, _mm_set1_epi8('Z' + 1)));
  bytes = _mm_or_si128(bytes, _mm_and_si128(letters, _mm_set1_epi8(0x20)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
}

}  // namespace
#endif

// Texts of eight bytes or more end with a word that overlaps the one before
// it: its bytes come from `from` again, so they are the same.  Where the
// processor has 16-byte compares (SSE2), texts of 16 bytes and more go 16
// bytes at a time in the same way.
void CopyLowerCase(const char* from, std::size_t n, char* to) {
  if (n < 8) return CopyLowerCasePlain(from, n, to);
#if defined(__SSE2__) && defined(__GNUC__)
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) CopyLowerCase16(from + i, to + i);
    CopyLowerCase16(from + n - 16, to + n - 16);
    return;
  }
#endif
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
