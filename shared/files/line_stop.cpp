#include "shared/files/line_stop.hpp"

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>

#include <cstdint>
#endif

namespace {

bool IsStop(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

}  // namespace

const char* FindLineStopPlain(const char* p, const char* stop) {
  while (p < stop && !IsStop(*p)) ++p;
  return p;
}

#if defined(__SSE2__) && defined(__GNUC__)
namespace {

// One bit for each of the 16 bytes at `p` that is a stop: one compare for
// each of the three stops.
unsigned StopBits(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                  _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(kCtrlZ)));
  return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

}  // namespace

const char* FindLineStop(const char* p, const char* stop) {
  // 64 bytes a round, the first stop among them the answer.  Lines are
  // mostly shorter than that, so the loop mostly ends in its first round,
  // which the processor learns to expect; in steps of 16 the round it ends
  // in varies with every line's length, and each guess it gets wrong costs
  // more than looking at the bytes after the stop.
  while (stop - p >= 64) {
    std::uint64_t found = StopBits(p) | static_cast<std::uint64_t>(StopBits(p + 16)) << 16 |
                          static_cast<std::uint64_t>(StopBits(p + 32)) << 32 |
                          static_cast<std::uint64_t>(StopBits(p + 48)) << 48;
    if (found != 0) return p + __builtin_ctzll(found);
    p += 64;
  }
  while (stop - p >= 16) {
    unsigned found = StopBits(p);
    if (found != 0) return p + __builtin_ctz(found);
    p += 16;
  }
  return FindLineStopPlain(p, stop);
}
#else
const char* FindLineStop(const char* p, const char* stop) {
  return FindLineStopPlain(p, stop);
}
#endif
