// Copying the few bytes of a field or a line piece.  The compilers turn a
// library copy of a size they know to be small into a string move, whose
// start costs more than the copy; words of 16, 8, 4, 2 or 1 bytes, the last word
// overlapping the one before it, cost a few instructions.
#ifndef LADLE_SHARED_SHORT_COPY_HPP
#define LADLE_SHARED_SHORT_COPY_HPP

#include <cstddef>
#include <cstring>

// Copies `n` bytes, at most `Max`, from `from` to `to` (the two do not
// overlap).  The word sizes a `Max` cannot reach are left out.
template <std::size_t Max>
inline void CopyShort(char* to, const char* from, std::size_t n) {
  if (n > Max) n = Max;  // never so; it tells the compiler the bound of the loop
  if constexpr (Max >= 16) {
    if (n >= 16) {
      for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
      std::memcpy(to + n - 16, from + n - 16, 16);
      return;
    }
  }
  if constexpr (Max >= 8) {
    if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
      return;
    }
  }
  if constexpr (Max >= 4) {
    if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
      return;
    }
  }
  if constexpr (Max >= 2) {
    if (n >= 2) {
      std::memcpy(to, from, 2);
      std::memcpy(to + n - 2, from + n - 2, 2);
      return;
    }
  }
  if (n > 0) to[0] = from[0];
}

#endif  // LADLE_SHARED_SHORT_COPY_HPP
