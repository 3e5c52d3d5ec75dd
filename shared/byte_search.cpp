#include "shared/byte_search.hpp"

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

std::size_t FindBytePlain(std::string_view text, std::size_t from, char c) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == c) return i;
  }
  return text.size();
}

void MarkBytePlain(std::string_view text, char c, std::uint64_t* marks) {
  for (std::size_t word = 0; word <= text.size() / 64; ++word) marks[word] = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == c) marks[i / 64] |= std::uint64_t{1} << (i % 64);
  }
}

#if defined(__SSE2__) && defined(__GNUC__)
namespace {

// One bit for each of the 16 bytes at `p` that is `c`.
unsigned Matches16(const char* p, __m128i c) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, c)));
}

}  // namespace

// Sixteen bytes at a time; the last run of fewer than 16 is the text's last
// 16 bytes, with the bits of the bytes already looked at cleared.
std::size_t FindByte(std::string_view text, std::size_t from, char c) {
  std::size_t size = text.size();
  if (size < 16 || from >= size) return FindBytePlain(text, from, c);
  const __m128i wanted = _mm_set1_epi8(c);
  for (; from + 16 <= size; from += 16) {
    unsigned bits = Matches16(text.data() + from, wanted);
    if (bits != 0) return from + static_cast<std::size_t>(__builtin_ctz(bits));
  }
  if (from == size) return size;
  std::size_t last = size - 16;
  unsigned bits = Matches16(text.data() + last, wanted) >> (from - last);
  return bits != 0 ? from + static_cast<std::size_t>(__builtin_ctz(bits)) : size;
}
// Sixteen bytes at a time, the last run of fewer than 16 as in FindByte.
void MarkByte(std::string_view text, char c, std::uint64_t* marks) {
  std::size_t size = text.size();
  if (size < 16) return MarkBytePlain(text, c, marks);
  for (std::size_t word = 0; word <= size / 64; ++word) marks[word] = 0;
  const __m128i wanted = _mm_set1_epi8(c);
  std::size_t at = 0;
  for (; at + 16 <= size; at += 16) {
    marks[at / 64] |= std::uint64_t{Matches16(text.data() + at, wanted)} << (at % 64);
  }
  if (at == size) return;
  std::size_t last = size - 16;
  std::uint64_t bits = Matches16(text.data() + last, wanted) >> (at - last);
  // Fewer than 16 bytes from `at`, a multiple of 16: they share its word.
  marks[at / 64] |= bits << (at % 64);
}
#else
std::size_t FindByte(std::string_view text, std::size_t from, char c) {
  return FindBytePlain(text, from, c);
}
void MarkByte(std::string_view text, char c, std::uint64_t* marks) {
  MarkBytePlain(text, c, marks);
}
#endif
