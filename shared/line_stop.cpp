#include "shared/line_stop.hpp"

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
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
#endif
