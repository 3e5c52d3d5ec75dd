#include "shared/files/line_stop.hpp"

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
  // Sixteen bytes at a time: one compare for each of the three stops, and
  // the first byte that is one of them is the answer.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrl_z = _mm_set1_epi8(kCtrlZ);
  while (stop - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
                                 _mm_cmpeq_epi8(bytes, ctrl_z));
    unsigned found = static_cast<unsigned>(_mm_movemask_epi8(stops));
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
