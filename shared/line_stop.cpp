#include "shared/line_stop.hpp"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCtrlZ = 26;

bool IsStop(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

}  // namespace

const char* FindLineStopPlain(const char* p, const char* stop) {
  // Eight bytes at a time while none of them is below 27 (all three stops are).
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (stop - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (((word - kOnes * (kCtrlZ + 1)) & ~word & kHighBits) != 0) break;
    p += 8;
  }
  while (p < stop && !IsStop(*p)) ++p;
  return p;
}

void MarkLineStopsPlain(const char* p, std::size_t size, std::uint64_t* marks) {
  for (std::size_t word = 0; word <= size / 64; ++word) marks[word] = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (IsStop(p[i])) marks[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  marks[size / 64] |= std::uint64_t{1} << (size % 64);
}

#if defined(__SSE2__) && defined(__GNUC__)
namespace {

// The stops among 16 bytes, one bit a byte.  LF (0x0A) and Ctrl-Z (0x1A) are
// the two bytes that give 0x1A with the 0x10 bit set.
std::uint64_t StopsOf16(const char* p) {
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i lf_or_ctrl_z =
      _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x10)), _mm_set1_epi8(kCtrlZ));
  __m128i cr = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(lf_or_ctrl_z, cr)));
}

}  // namespace

void MarkLineStops(const char* p, std::size_t size, std::uint64_t* marks) {
  std::size_t word = 0;
  for (; word < size / 64; ++word) {
    const char* at = p + word * 64;
    marks[word] = StopsOf16(at) | StopsOf16(at + 16) << 16 | StopsOf16(at + 32) << 32 |
                  StopsOf16(at + 48) << 48;
  }
  // The last bytes, fewer than 64, and the bit of the end.
  std::uint64_t last = 0;
  for (std::size_t i = word * 64; i < size; ++i) {
    if (IsStop(p[i])) last |= std::uint64_t{1} << (i % 64);
  }
  marks[word] = last | std::uint64_t{1} << (size % 64);
}

const char* FindLineStop(const char* p, const char* stop) {
  // Sixteen bytes at a time: one compare finds every byte below 27, which
  // takes in the three stops; only such a byte is looked at on its own.
  const __m128i below_stops = _mm_set1_epi8(kCtrlZ);
  while (stop - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    unsigned low = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, below_stops), bytes)));
    while (low != 0) {
      const char* c = p + __builtin_ctz(low);
      if (IsStop(*c)) return c;
      low &= low - 1;
    }
    p += 16;
  }
  return FindLineStopPlain(p, stop);
}
#else
const char* FindLineStop(const char* p, const char* stop) {
  return FindLineStopPlain(p, stop);
}
void MarkLineStops(const char* p, std::size_t size, std::uint64_t* marks) {
  MarkLineStopsPlain(p, size, marks);
}
#endif
